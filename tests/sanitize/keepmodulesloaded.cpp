// Preloaded into the sanitized test runs only. Libraries opened with dlopen (Mesa's driver
// above all) stay mapped until the process ends, so that LeakSanitizer can name the library a
// leaked block comes from instead of reporting an `<unknown module>` that no suppression can
// match. Nothing is freed that would not be freed at exit anyway.

extern "C" int dlclose(void*) { return 0; }
