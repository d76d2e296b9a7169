# Quick start: `make run` runs the demo, `make test` runs every test in a normal build
# and again under AddressSanitizer and UndefinedBehaviorSanitizer.

BUILD      := build
ASAN_BUILD := build-asan
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: run test bench deps build build-asan test-normal test-asan format clean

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

test: test-normal test-asan

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSERAL_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test-normal: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The benchmark suite: every figure a ratio to a baseline measured in the same run.
bench: build
	@cmake --build $(BUILD) --target bench

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
