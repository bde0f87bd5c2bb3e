# Longshot: the two set-up commands are `make play` and `make test`.
JOBS ?= $(shell nproc)
GENERATOR := -G Ninja
# Paths below the checkout's parent are hashed relative, so ccache hits carry
# across checkouts side by side.
export CCACHE_BASEDIR ?= $(abspath $(CURDIR)/..)

.PHONY: play test bench fuzz soak deps build release validate format clean

deps:
	@./scripts/install-deps.sh

# Optimised build of the game, then play. With no display it plays headless
# with the robot player and says so.
release: deps
	@cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLONGSHOT_TESTS=OFF >/dev/null
	@cmake --build build/release --target longshot -j $(JOBS)

play: release
	@./scripts/play.sh build/release/longshot

# Tests under AddressSanitizer and UBSan.
test: deps
	@cmake -S . -B build/asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DLONGSHOT_SANITIZE=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 300

# Benchmarks in an optimised build; not part of `make test`.
bench: deps
	@cmake -S . -B build/bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DLONGSHOT_TESTS=OFF -DLONGSHOT_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

# libFuzzer targets for every reader of outside bytes, built with clang and run
# side by side (FUZZ_SECONDS per target, FUZZ_WORKERS processes each); not
# part of `make test`.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S tests/fuzz -B build/fuzz $(GENERATOR) >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@./scripts/fuzz.sh

# Long headless robot runs with resident memory sampled after every level:
# SOAK_LEVELS online and offline side by side in the optimised build (the
# first 1000 are warm-up), then 50 levels under AddressSanitizer and UBSan.
# Not part of `make test`.
SOAK_LEVELS ?= 4000
soak: release
	@cmake -S . -B build/asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DLONGSHOT_SANITIZE=ON >/dev/null
	@cmake --build build/asan --target longshot -j $(JOBS)
	@tools/soak/soak.py --levels $(SOAK_LEVELS) & online=$$!; \
	 tools/soak/soak.py --levels $(SOAK_LEVELS) --offline; offline=$$?; \
	 wait $$online && test $$offline -eq 0
	@tools/soak/soak.py --binary build/asan/longshot --levels 50 --warmup 10 --limit-kb 1000000 --sanitized

validate: release
	@build/release/longshot validate

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
