# Thin wrapper over CMake and CTest. Build folders:
#   build/          Release build, tests and benchmarks
#   build-asan/     AddressSanitizer + UndefinedBehaviorSanitizer
#   build-tsan/     ThreadSanitizer (every test labelled "threads": the executables of velderan_threaded_tests)
#   build-asserts/  the Release code (forced inlining on) with asserts on, for the unit tests
#   build-fuzz/     libFuzzer targets, built with clang (fuzz/)
# Parallel build and test jobs: every hardware thread unless told otherwise.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++
# Battles of `make soak`.
SOAK_BATTLES ?= 300
# Where `make install` puts the programs (bin/), manual pages and docs (share/);
# DESTDIR, when set, is put in front of it.
PREFIX ?= /usr/local
# ON when the build must have everything the tests need (`make test` sets it):
# configuring then fails with the apt-get line for what is missing.
REQUIRE_TESTS ?= OFF

.PHONY: all build run test test-asan test-tsan test-asserts bench bench-compare bench-tournament bench-executor bench-python fuzz soak install package clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELDERAN_WERROR=ON -DVELDERAN_REQUIRE_TESTS=$(REQUIRE_TESTS) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# Build the simulator alone, then play the bundled example battle in examples/duel/.
run:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELDERAN_WERROR=ON -DVELDERAN_REQUIRE_TESTS=$(REQUIRE_TESTS) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target velderan
	cd examples/duel && ../../build/velderan

# Install the Debian packages the tests need (.ci/setup), build, then run every test.
test:
	.ci/setup test
	$(MAKE) build REQUIRE_TESTS=ON
	ctest --test-dir build --output-on-failure -j $(JOBS); status=$$?; \
	  python3 tests/ctest/skip_reasons.py build; exit $$status

test-asan:
	.ci/setup test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELDERAN_WERROR=ON -DVELDERAN_BUILD_BENCHMARKS=OFF \
	  -DVELDERAN_REQUIRE_TESTS=ON -DVELDERAN_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS); status=$$?; \
	  python3 tests/ctest/skip_reasons.py build-asan; exit $$status

test-tsan:
	.ci/setup test
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVELDERAN_WERROR=ON -DVELDERAN_BUILD_BENCHMARKS=OFF \
	  -DVELDERAN_REQUIRE_TESTS=ON -DVELDERAN_SANITIZE=thread $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target velderan_threaded_tests
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L threads; status=$$?; \
	  python3 tests/ctest/skip_reasons.py build-tsan; exit $$status

# The Release build's code, optimised and with the executor forced inline,
# but with asserts on (no -DNDEBUG): the unit tests of every folder (labels
# unit and threads) and the programs they run.
test-asserts:
	.ci/setup test
	cmake -S . -B build-asserts -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O3 -DVELDERAN_WERROR=ON \
	  -DVELDERAN_BUILD_BENCHMARKS=OFF -DVELDERAN_BUILD_PYTHON=OFF -DVELDERAN_REQUIRE_TESTS=ON $(CMAKE_FLAGS)
	cmake --build build-asserts -j $(JOBS) --target velderan_all_unit_tests
	ctest --test-dir build-asserts --output-on-failure -j $(JOBS) -L '^(unit|threads)$$'; status=$$?; \
	  python3 tests/ctest/skip_reasons.py build-asserts; exit $$status

# Build, then play the fixed duels of real warriors and print the throughput.
bench: build
	./build/bench/velderan-bench

# Build, then play this build's bench and another's in turn, pinned, RUNS
# times each (with --statistics none too): medians and paired ratios.
# BASE: the other build's velderan-bench (say, of an older commit).
RUNS ?= 5
bench-compare:
	@test -n "$(BASE)" || { echo "usage: make bench-compare BASE=path/to/other/velderan-bench [RUNS=5]" >&2; exit 2; }
	$(MAKE) build
	python3 bench/compare.py --runs $(RUNS) --none $(BASE) build/bench/velderan-bench

# Build, then time round robins of hill warriors with one and two simulators
# and for 10, 20 and 40 warriors.
bench-tournament: build
	./build/bench/velderan-bench --tournament

# Build, then time the Python module's fight(): the cost of a call beyond its
# battle, and two threads of fights against one.
bench-python: build
	PYTHONPATH=build/python /usr/bin/python3 bench/python_fight.py

# Build, then run the executor micro-benchmarks (Google Benchmark).
bench-executor:
	.ci/setup bench
	$(MAKE) build
	./build/bench/velderan_bench

# Build the libFuzzer targets with clang, then run each for FUZZ_SECONDS
# (fails on the first finding; its input is kept in build-fuzz/findings/).
fuzz:
	.ci/setup fuzz
	cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run_fuzzers.sh build-fuzz

# SOAK_BATTLES battles of the shared real warriors under AddressSanitizer +
# UndefinedBehaviorSanitizer; skipped when the warriors are not there.
soak:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELDERAN_WERROR=ON -DVELDERAN_BUILD_BENCHMARKS=OFF \
	  -DVELDERAN_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS) --target velderan velderan-settings
	SOAK_BATTLES=$(SOAK_BATTLES) tests/soak/run_soak.sh build-asan

# Build, then install the programs, their manual pages, the README, docs/ and the
# example battle under PREFIX.
install: build
	cmake --install build --prefix "$(PREFIX)"

# Build the Debian package build/velderan_<version>_<arch>.deb, after
# installing what it needs (.ci/setup).
package:
	.ci/setup package
	$(MAKE) build
	cmake --build build --target package

clean:
	rm -rf build build-asan build-tsan build-asserts build-fuzz
