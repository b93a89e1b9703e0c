# Everyday commands. `make play` and `make test` are all a fresh machine needs.
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake --preset

.PHONY: deps play build test test-release fuzz bench sim format clean web serve test-web bench-web

deps:
	@bash scripts/deps.sh

build: deps
	@$(CMAKE_CONFIGURE) release >/dev/null
	@cmake --build build/release -j $(JOBS)

play: build
	./build/release/bin/tamblerox $(ARGS)

# The test build is the sanitizer build (ASan + UBSan, warnings as errors): one build that checks
# everything, which keeps CI within its time on a 2-core machine. The fuzzers then run briefly,
# then the browser test of the web page (docs/web.md).
# intercept_tls_get_addr=0: the leak checker's tracking of dynamic TLS (blocks of dlopen'ed modules,
# here the GL driver) misreads glibc's block header at some addresses and crashes at exit, after a
# passing test, depending on the binary's layout. Without it those blocks are not scanned as roots,
# which can only add leak reports, never hide one.
test: deps
	@$(CMAKE_CONFIGURE) ci >/dev/null
	@cmake --build build/ci -j $(JOBS)
	@cd build/ci && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest -j $(JOBS) --output-on-failure --timeout 600
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	@$(MAKE) --no-print-directory test-web

# The same suite without sanitizers, optimised (what players run).
test-release: deps
	@$(CMAKE_CONFIGURE) tests-release >/dev/null
	@cmake --build build/tests-release -j $(JOBS)
	@cd build/tests-release && ctest -j $(JOBS) --output-on-failure --timeout 300

FUZZ_SECONDS ?= 60
# How long `make test` gives each fuzzer: enough to catch a regression on the seeds, short for CI.
TEST_FUZZ_SECONDS ?= 20
fuzz: deps
	@$(CMAKE_CONFIGURE) fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(JOBS)

bench: deps
	@$(CMAKE_CONFIGURE) tests-release >/dev/null
	@cmake --build build/tests-release -j $(JOBS)
	@for b in build/tests-release/bench/bench_*; do echo "== $$b"; $$b; done

# The web page (build/web): the same sources through emscripten, with the libraries that
# scripts/deps-web.sh builds once per machine from Debian's sources. docs/web.md.
WEB_CMAKE = build/web-cmake
# Debian's emscripten finds its JavaScript tools' modules (acorn) among Debian's node modules,
# which a Node.js from elsewhere does not search by itself.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@prefix=$$(bash scripts/deps-web.sh | tail -1) && \
		emcmake cmake -S . -B $(WEB_CMAKE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTBX_WEB_PREFIX="$$prefix" \
		-DTBX_WEB_OUT=$(CURDIR)/build/web -DTBX_BUILD_TESTS=OFF -DTBX_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(WEB_CMAKE) -j $(JOBS)
	@bash scripts/web-size.sh build/web

# Serves build/web on 127.0.0.1 (PORT=8080 by default) until stopped.
PORT ?= 8080
serve: web
	@python3 scripts/serve-web.py build/web $(PORT)

# The browser test of the web page: headless chromium over the DevTools protocol (tests/web).
test-web: web
	@bash scripts/deps-web.sh --browser >/dev/null
	@node tests/web/test-web.mjs build/web

# Frame times of the same scripted play in the browser and in the desktop build (docs/web.md).
bench-web: web build
	@bash scripts/deps-web.sh --browser >/dev/null
	@node tests/web/bench-web.mjs build/web build/release/bin/tamblerox

sim: build
	./build/release/bin/tamblerox-sim $(ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
