# Quick start: `make run` runs the demo, `make test` runs every test in a normal build
# and again under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target
# for FUZZ_TEST_SECONDS where Clang is installed. `make fuzz SECONDS=N` fuzzes for longer.
# `make web` builds the demo's web page, `make serve` serves it on 127.0.0.1:PORT.

BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
WEB_BUILD  := build-web
FUZZ_TEST_SECONDS := 60
SECONDS    ?= 300
PORT       ?= 8000
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: run test bench deps build build-asan build-fuzz test-normal test-asan test-fuzz fuzz web serve \
  soak format clean

# In a window where a display is available; otherwise the guided tour, headless.
run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  $(BUILD)/tesseral-demo; \
	else \
	  echo "No display found: running the guided tour headless instead."; \
	  rm -rf $(BUILD)/tour && \
	  $(BUILD)/tesseral-demo --script tour/tour.script --out $(BUILD)/tour && \
	  echo "The tour's pictures are in $(BUILD)/tour/"; \
	fi

test: test-normal test-asan test-fuzz

deps:
	@scripts/install-deps.sh

# Quiet when nothing is to be rebuilt: no "Built target" line per target, no folder changes.
QUIET_BUILD := -DCMAKE_TARGET_MESSAGES=OFF
QUIET_MAKE  := -- --no-print-directory

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERAL_WERROR=ON $(QUIET_BUILD) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) $(QUIET_MAKE)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSERAL_SANITIZE=ON -DTESSERAL_WERROR=ON $(QUIET_BUILD) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) $(QUIET_MAKE)

# The demo as a web page in $(WEB_BUILD)/site/: index.html, index.js, index.wasm.
web: deps
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSERAL_WERROR=ON \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page is in $(WEB_BUILD)/site/; make serve shows it."

serve: web
	@node scripts/serve-web.mjs $(WEB_BUILD)/site $(PORT)

# Every library instrumented for libFuzzer and the sanitizers; only the fuzz targets built.
build-fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTESSERAL_FUZZ=ON -DTESSERAL_WERROR=ON -DBUILD_TESTING=OFF -DTESSERAL_FUZZ_SECONDS=$(SECONDS) \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tesseral_fuzzers

# Each fuzz target for SECONDS on its seed corpus; a finding fails with the input saved.
fuzz: build-fuzz
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j $(JOBS)

test-fuzz:
	@if command -v clang++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory fuzz SECONDS=$(FUZZ_TEST_SECONDS); \
	else \
	  echo "clang++ was not found: the fuzz targets are not run"; \
	fi

# The browser tests (label browser) drive the page in $(WEB_BUILD); they run in this pass only.
test-normal: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The soak test for longer: random input through the demo for FRAMES frames from SEED, in
# the normal build and under the sanitizers (make soak FRAMES=1000000 SEED=7).
FRAMES ?= 1000000
SEED   ?= 1
soak: build build-asan
	TESSERAL_SOAK_FRAMES=$(FRAMES) TESSERAL_SOAK_SEED=$(SEED) $(BUILD)/tests/soak_tests
	TESSERAL_SOAK_FRAMES=$(FRAMES) TESSERAL_SOAK_SEED=$(SEED) $(ASAN_BUILD)/tests/soak_tests

# The benchmark suite: every figure a ratio to a baseline measured in the same run (the
# idle page's in the web page's build).
bench: build web
	@cmake --build $(BUILD) --target bench

format:
	@find src apps examples tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
