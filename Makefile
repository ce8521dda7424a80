# The two commands people need: `make run` and `make test`. Each installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
HEADLESS    = SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
CMAKE_ARGS ?=
# Tests run under ASan and UBSan without leak checks: the GL pixel tests. Mesa's driver, unloaded
# at exit, leaves a few small blocks with no stack to blame.
NO_LEAK_CHECK_TESTS = GLBackendPixels|RenderTexturePixels|SpritePixels|PlayScreenshotTest
SANITIZED_CTEST = $(HEADLESS) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --output-on-failure -j $(JOBS) --timeout 900 -LE no-sanitize

.PHONY: run test test-fast test-sanitize bench setup build configure clean

setup:
	./scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/koruzud $(ARGS)

# Everything CI checks: the normal build's tests, then the same tests under ASan and UBSan.
test: test-fast test-sanitize

test-fast: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j $(JOBS) --timeout 600

# The sanitizer build reuses the normal build's resource bundle instead of generating its own.
test-sanitize: build
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BENCH=OFF \
		-DKZ_PREBUILT_BUNDLE=$(CURDIR)/$(BUILD)/bundle $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 $(SANITIZED_CTEST) -E '$(NO_LEAK_CHECK_TESTS)'
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 $(SANITIZED_CTEST) -R '$(NO_LEAK_CHECK_TESTS)'

bench: build
	cd $(BUILD) && for b in bin/bench_*; do echo "== $$b"; $(HEADLESS) ./$$b; done
	@echo "== bench/window_bench.sh (the game in a real window under Xvfb)"
	./bench/window_bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
