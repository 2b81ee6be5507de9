# The two commands of the README. Both first install what a fresh machine lacks.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build test demo sanitize faults fuzz fuzz-long release bench clean

deps:
	@bash scripts/ensure-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	bash scripts/install-demo.sh $(BUILD)
	$(BUILD)/vkhost --root $(BUILD)/demo --script examples/demo.vk

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVK_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# One failed host call at a time through the commands, in the sanitizer build (see
# faults/main.cpp; FAULTS_FILTER=... runs one command or function).
faults: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVK_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target vk_faults
	build-asan/vk_faults

# Every reader of outside text under libFuzzer with both sanitizers (clang): a short run
# for CI, a long one (at least a million executions a target) by hand.
FUZZ_RUNS ?= 20000
fuzz: deps
	bash scripts/ensure-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVK_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	bash scripts/run-fuzz.sh build-fuzz $(FUZZ_RUNS)

fuzz-long:
	$(MAKE) fuzz FUZZ_RUNS=1000000

# The optimised build (-O3) with the benchmark program; CI builds it, it runs nothing.
release:
	@bash scripts/ensure-deps.sh bench
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_BENCH=ON
	cmake --build build-release -j $(JOBS)

# Generates products of 1,000 / 10,000 / 20,000 models and prints the table of figures
# and targets (minutes; not part of test). BENCH_FLAGS goes to the program, e.g.
# BENCH_FLAGS=--benchmark_filter=retrieve.
bench: release
	build-release/vk_bench $(BENCH_FLAGS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-release
