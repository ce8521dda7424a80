# The two commands people need: `make run` and `make test`. Each installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
HEADLESS    = SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
CMAKE_ARGS ?=
# Tests run under ASan and UBSan without leak checks: the GL pixel tests. Mesa's driver, unloaded
# at exit, leaves a few small blocks with no stack to blame.
NO_LEAK_CHECK_TESTS = GLBackendPixels|PartialRedrawPixels|TextureUnloadPixels|RenderTexturePixels|SpritePixels|PlayScreenshotTest|MenuScreenshot|ParentsScreenshotTest|IntroScreenshot|ShelfScreenshotTest|StrokePixelsTest
SANITIZED_CTEST = $(HEADLESS) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/tests/ubsan.supp \
	ctest --output-on-failure -j $(JOBS) --timeout 900 -LE no-sanitize

CLANG_BUILD ?= build-clang
# Project C++ sources for clang-format (generated files and fuzz seeds are not formatted).
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: run test test-fast test-sanitize bench setup build configure clean build-clang format format-check

setup:
	./scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/koruzud $(ARGS)

# Everything CI checks: the code style, the normal build's tests, then the same tests built by clang
# under ASan and UBSan.
test: format-check test-fast test-sanitize

test-fast: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j $(JOBS) --timeout 600

# The sanitizer build reuses the normal build's resource bundle instead of generating its own.
# It is compiled with clang, which warns about things gcc does not (-Werror holds there too), so
# every run also checks that the whole tree builds with clang.
test-sanitize: build
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BENCH=OFF \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DKZ_PREBUILT_BUNDLE=$(CURDIR)/$(BUILD)/bundle $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 $(SANITIZED_CTEST) -E '$(NO_LEAK_CHECK_TESTS)'
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 $(SANITIZED_CTEST) -R '$(NO_LEAK_CHECK_TESTS)'

bench: build
	cd $(BUILD) && for b in bin/bench_*; do echo "== $$b"; $(HEADLESS) ./$$b; done
	@echo "== bench/window_bench.sh (the game in a real window under Xvfb)"
	./bench/window_bench.sh $(BUILD)

# The same code built with clang, which warns about things gcc does not (-Werror holds here too).
build-clang: build
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DKZ_PREBUILT_BUNDLE=$(CURDIR)/$(BUILD)/bundle $(CMAKE_ARGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)

# Rewrites the sources in the style .clang-format states.
format: setup
	clang-format -i --style=file $(FORMAT_FILES)

# Fails, naming the files, when a source is not in that style.
format-check: setup
	clang-format --dry-run --Werror --style=file $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
