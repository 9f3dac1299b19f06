# Two commands do all set-up on a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-test
BENCH_DIR ?= build-bench

.PHONY: run test bench build build-test deps clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DSHIPWRECK_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target shipwreck

run: build
	rm -rf $(BUILD_DIR)/run-data
	$(BUILD_DIR)/shipwreck --data-dir $(BUILD_DIR)/run-data $(ARGS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSHIPWRECK_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DSHIPWRECK_TESTS=OFF -DSHIPWRECK_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target shipwreck_bench
	$(BENCH_DIR)/shipwreck_bench

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(BENCH_DIR)
