# The two commands of a fresh machine: `make run` and `make test`. Both install what is missing
# (scripts/install-deps), configure once, build, then run.
BUILD ?= build
CMAKE_FLAGS ?=
XVFB = xvfb-run -a -s "-screen 0 1920x1200x24"

.PHONY: all deps configure build run test test-sanitize bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	@scripts/install-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY is not set); the simulator needs a desktop session." >&2; \
	  exit 1; \
	fi
	$(BUILD)/app/simulateur

test: build
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(BUILD) --output-on-failure; \
	else \
	  $(XVFB) ctest --test-dir $(BUILD) --output-on-failure; \
	fi

# The same tests built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in
# their own folder (the test environment is set by cmake/QtTests.cmake). Warnings are not errors
# here: the sanitizers' instrumentation makes GCC warn falsely.
SANITIZE_BUILD ?= build-sanitize

$(SANITIZE_BUILD)/build.ninja:
	@scripts/install-deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DSANITIZE=ON -DWARNINGS_AS_ERRORS=OFF $(CMAKE_FLAGS)

test-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD)
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure; \
	else \
	  $(XVFB) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure; \
	fi

BENCHES = $(BUILD)/bench/benchmarks $(BUILD)/bench/bench_turn

bench: build
	@for b in $(BENCHES); do \
	  if [ -n "$$DISPLAY" ]; then $$b || exit 1; else $(XVFB) $$b || exit 1; fi; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
