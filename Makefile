# Everyday commands. `make play` and `make test` are all a fresh machine needs.
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake --preset

.PHONY: deps play build test test-asan asan fuzz bench sim format clean

deps:
	@bash scripts/deps.sh

build: deps
	@$(CMAKE_CONFIGURE) release >/dev/null
	@cmake --build build/release -j $(JOBS)

play: build
	./build/release/bin/tamblerox $(ARGS)

test: deps
	@$(CMAKE_CONFIGURE) ci >/dev/null
	@cmake --build build/ci -j $(JOBS)
	@cd build/ci && ctest -j $(JOBS) --output-on-failure --timeout 300
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(or $(FUZZ_SECONDS),20)

test-asan asan: deps
	@$(CMAKE_CONFIGURE) asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@cd build/asan && ctest -j $(JOBS) --output-on-failure --timeout 600

FUZZ_SECONDS ?= 60
fuzz: deps
	@$(CMAKE_CONFIGURE) fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

sim: build
	./build/release/bin/tamblerox-sim $(ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
