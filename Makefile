# Quick start: `make run` runs the demo, `make test` runs every test in a normal build
# and again under AddressSanitizer and UndefinedBehaviorSanitizer.

BUILD      := build
ASAN_BUILD := build-asan
WEB_BUILD  := build-web
PORT       ?= 8000
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: run test deps build build-asan test-normal test-asan web serve format clean

# Emscripten's optimiser needs the Node modules that Debian keeps outside Node's own path.
WEB_ENV := NODE_PATH=$$(dpkg -L node-acorn 2>/dev/null | grep -m 1 '/nodejs$$' || echo /usr/share/nodejs)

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

# The demo as a web page in $(WEB_BUILD)/site/: index.html, index.js, index.wasm.
web: deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page is in $(WEB_BUILD)/site/; make serve shows it."

serve: web
	@node scripts/serve-web.mjs $(WEB_BUILD)/site $(PORT)

# The browser tests (label browser) drive the page in $(WEB_BUILD); they run in this pass only.
test-normal: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
