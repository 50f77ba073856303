# Thin wrapper over CMake and CTest. Build folders:
#   build/          Release build with assertions, tests and benchmarks
#   build-asan/     AddressSanitizer + UndefinedBehaviorSanitizer
#   build-tsan/     ThreadSanitizer (threads, queues, battle system)
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all build run test test-asan test-tsan bench bench-executor clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELDERAN_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# Build, then play the bundled example battle in examples/duel/.
run: build
	cd examples/duel && ../../build/velderan

# Build, then run every test.
test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELDERAN_WERROR=ON -DVELDERAN_BUILD_BENCHMARKS=OFF \
	  -DVELDERAN_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVELDERAN_WERROR=ON -DVELDERAN_BUILD_BENCHMARKS=OFF \
	  -DVELDERAN_SANITIZE=thread $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target velderan_tests
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -R '^(System|Battle|Simulator|Driver|Thread|Event)'

# Build, then play the fixed duels of real warriors and print the throughput.
bench: build
	./build/bench/velderan-bench

# Build, then run the executor micro-benchmarks (Google Benchmark).
bench-executor: build
	./build/bench/velderan_bench

clean:
	rm -rf build build-asan build-tsan
