# The two commands of a fresh machine: `make run` and `make test`. Both install what is missing
# (scripts/install-deps), configure once, build, then run.
#
# Two build trees, so that neither ever changes its flags and rebuilds everything: $(BUILD) is
# the user's build (make build, run, package, bench), where a compiler warning stays a warning;
# $(TEST_BUILD) is where make test and CI build, with warnings as errors.
BUILD ?= build
TEST_BUILD ?= $(BUILD)/werror
CMAKE_FLAGS ?=
# The tests' X server never resets: by default it does when its last client goes, and a test's
# program that connects as the previous test's last helpers (the AT-SPI bus daemons) leave can
# meet the reset and fail to open the display.
XVFB = xvfb-run -a -s "-screen 0 1920x1200x24 -noreset"

.PHONY: all deps configure build run test sanitized test-sanitize package bench clean windows test-windows release

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	@scripts/install-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

$(TEST_BUILD)/build.ninja:
	@scripts/install-deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD)

run: deps configure
	cmake --build $(BUILD) --target simulateur
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY is not set); the simulator needs a desktop session." >&2; \
	  exit 1; \
	fi
	$(BUILD)/app/simulateur

test: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD)
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(TEST_BUILD) --output-on-failure; \
	else \
	  $(XVFB) ctest --test-dir $(TEST_BUILD) --output-on-failure; \
	fi

# The same tests built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in
# their own folder (the test environment is set by cmake/QtTests.cmake). Warnings are not errors
# here: the sanitizers' instrumentation makes GCC warn falsely.
SANITIZE_BUILD ?= build-sanitize

$(SANITIZE_BUILD)/build.ninja:
	@scripts/install-deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DSANITIZE=ON $(CMAKE_FLAGS)

sanitized: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD)

test-sanitize: sanitized
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure; \
	else \
	  $(XVFB) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure; \
	fi

# The Debian package, in $(BUILD)/.
package: deps configure
	cmake --build $(BUILD) --target package

# The Windows build, cross-compiled on Debian with MinGW-w64 against a Qt cross-built once from
# Debian's source package and with Mesa's software OpenGL cross-built once from Debian's (both kept
# in ~/.cache/simulateur-multiplexage: scripts/build-qt-windows, scripts/build-mesa-windows): the
# program's folder, the portable zip and the MSI in $(WINDOWS_BUILD)/. A build tree configured
# with another Qt or Mesa is configured again from nothing.
WINDOWS_BUILD ?= build-windows

windows:
	@scripts/install-deps --windows
	@qt=$$(scripts/build-qt-windows) && mesa=$$(scripts/build-mesa-windows) && \
	if [ ! -f $(WINDOWS_BUILD)/build.ninja ] || [ "$$(cat $(WINDOWS_BUILD)/.built-with 2>/dev/null)" != "$$qt $$mesa" ]; then \
	  rm -rf $(WINDOWS_BUILD) && \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_PREFIX_PATH="$$qt" \
	    -DQT_HOST_PATH=/usr \
	    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
	    -DWINDOWS_SOFTWARE_OPENGL_DIR="$$mesa" \
	    -DCMAKE_CROSSCOMPILING_EMULATOR="$(CURDIR)/scripts/wine-run;$$qt/bin" \
	    $(CMAKE_FLAGS) && \
	  echo "$$qt $$mesa" > $(WINDOWS_BUILD)/.built-with; \
	fi
	cmake --build $(WINDOWS_BUILD)
	cmake --build $(WINDOWS_BUILD) --target windows_zip msi

# The Windows build checked under Wine on Xvfb: the cross-built tests through CTest, then the MSI
# and the zip installed, started, used and removed in a fresh Wine prefix (also on a display
# without OpenGL, where the program runs on its software OpenGL), the MSI's upgrade, and the
# shipped programs' and DLLs' PE headers. The screen holds the window at display scale 2 whole:
# Windows shows (and a grab reads) nothing beyond the screen.
test-windows: XVFB = xvfb-run -a -s "-screen 0 2560x1600x24 -noreset"
test-windows: windows
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(WINDOWS_BUILD) --output-on-failure && tests/windows/check-windows $(WINDOWS_BUILD); \
	else \
	  $(XVFB) sh -c 'ctest --test-dir $(WINDOWS_BUILD) --output-on-failure && tests/windows/check-windows $(WINDOWS_BUILD)'; \
	fi

# What a school downloads, from a clean clone of the last tag: the MSI, the zip, the .deb, the
# release notes and SHA256SUMS in release/simulateur-multiplexage-<version>/ (scripts/make-release).
release:
	scripts/make-release

BENCHES = $(BUILD)/bench/benchmarks $(BUILD)/bench/bench_turn $(BUILD)/bench/bench_blink \
  $(BUILD)/bench/bench_busframe

bench: build
	@for b in $(BENCHES); do \
	  if [ -n "$$DISPLAY" ]; then $$b || exit 1; else $(XVFB) $$b || exit 1; fi; \
	done

# The cross-built Qt and Mesa stay in their cache: remove ~/.cache/simulateur-multiplexage to build
# them again.
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD)
