# The two commands of a fresh Debian 12 machine: `make run` and `make test`.
SHELL := /bin/bash
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
ARGS       ?=
CMAKE_FLAGS ?=

.PHONY: run test deps deps-test build build-game build-asan build-tsan clean format

# `make run` installs only what building and playing need; `make test` adds the test tools.
run: deps build-game
	./$(BUILD)/sumbrix $(ARGS)

# Once the plain build is made, two lanes side by side, each line of their output marked with
# its lane: the plain build's tests (headless, then end-to-end, which mostly wait for the game's
# real time), and the sanitizer builds with their tests (AddressSanitizer with LeakSanitizer and
# UndefinedBehaviorSanitizer; ThreadSanitizer with the real program built with it), which keep
# the processors busy meanwhile. Skipped tests are listed with their reasons at the end.
test: deps-test build
	@set -o pipefail; rc=0; \
	{ $(MAKE) --no-print-directory test-plain 2>&1 | sed -u 's/^/plain     | /'; } & plain=$$!; \
	$(MAKE) --no-print-directory test-sanitized 2>&1 | sed -u 's/^/sanitized | /' || rc=1; \
	wait $$plain || rc=1; \
	tests/skipped_summary.sh $(BUILD); \
	[ $$rc -eq 0 ] && echo "make test: every lane passed" || echo "make test: FAILED (see the lines above)"; \
	exit $$rc

.PHONY: test-plain test-sanitized
test-plain:
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitized: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS) -L headless
	$(MAKE) --no-print-directory build-tsan
	cd $(TSAN_BUILD) && ctest --output-on-failure -j$(JOBS) -L 'headless|sanitized'

deps:
	@scripts/install-deps.sh run

deps-test:
	@scripts/install-deps.sh test

# The tests and benchmarks are configured when their libraries are installed (make test
# installs them and requires them); the game alone builds without them.
# Everything but the benchmarks, which no test runs: `make bench` builds them.
build:
	cmake -S . -B $(BUILD) -G Ninja -DSUMBRIX_REQUIRE_TESTS=ON $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
	cmake --build $(BUILD) -j$(JOBS)

.PHONY: bench
bench: deps-test
	cmake -S . -B $(BUILD) -G Ninja -DSUMBRIX_REQUIRE_TESTS=ON -DSUMBRIX_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix_bench

build-game:
	cmake -S . -B $(BUILD) -G Ninja -DSUMBRIX_REQUIRE_TESTS=OFF $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix

build-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DSUMBRIX_REQUIRE_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DSUMBRIX_SANITIZE=address -DSUMBRIX_BENCH=OFF $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target sumbrix_tests

build-tsan:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DSUMBRIX_REQUIRE_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DSUMBRIX_SANITIZE=thread -DSUMBRIX_BENCH=OFF $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target sumbrix_tests sumbrix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The Debian package, from a clean checkout: $(BUILD)/sumbrix_<version>_<arch>.deb.
.PHONY: package
package: deps build-game
	@scripts/install-deps.sh package
	cd $(BUILD) && cpack -G DEB

# Every picture at 1x and 3x in one PNG, to judge the artwork at a glance.
.PHONY: contact-sheet
contact-sheet: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target contact_sheet

# Sumbrix against KPatience, AisleRiot and a bare Qt 6 window, started in turn in Xvfb servers
# of its own, 10 rounds on a 1024x768 screen and a 1920x1080 one under openbox (where the bare
# window is also started maximised): medians, worst runs and ratios in
# $(BUILD)/peers/results.md (see docs/performance.md).
PEER_RUNS ?= 10
PEER_FULL_RUNS ?= 3
.PHONY: bench-peers
bench-peers: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix
	bench/peers/run.sh $(BUILD) $(PEER_RUNS) $(PEER_FULL_RUNS)
