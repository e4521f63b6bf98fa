# The two commands of a fresh Debian 12 machine: `make run` and `make test`.
SHELL := /bin/bash
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
ARGS       ?=
CMAKE_FLAGS ?=

.PHONY: run test deps deps-test deps-test-build build build-game build-asan build-tsan clean format

# `make run` installs only what building and playing need; `make test` adds the test tools.
run: deps build-game
	./$(BUILD)/sumbrix $(ARGS)

# `make test` installs what building needs first, then the test tools beside the builds (the
# tools lane: the X servers and the rest of the end-to-end tests' tools first, then emscripten
# and Node.js, then Chromium and Firefox, unpack while the compiler runs). Once the plain build's
# resource compiler is made, three lanes run side by side, each line of their output marked with
# its lane: the plain build and its end-to-end tests (which mostly wait for the game's real
# time); the browser edition, built from the plain build's resources and then tested in headless
# Chromium and Firefox; and the sanitizer builds with their tests (AddressSanitizer with
# LeakSanitizer and UndefinedBehaviorSanitizer; ThreadSanitizer, with the real program built with
# it), which take the plain build's resource compiler. A lane waits for the test tools it needs
# before it uses them (DEPS, below); the end-to-end tests run alone (E2E_TURN, below). The
# browser edition's build runs at a low priority and the sanitizer builds at the lowest, so they
# take the processor time the tests leave, the tests keep the time they need, and the browser
# edition's build, which its tests wait for, goes before the sanitizers'. The test builds compile
# through ccache: a second run compiles only what changed. Skipped tests are listed with their
# reasons at the end.
BACKGROUND_BUILD = nice -n 19 $(MAKE) --no-print-directory
BESIDE_TESTS_BUILD = nice -n 10 $(MAKE) --no-print-directory
test: deps-test-build build-resgen
	@set -o pipefail; rc=0; \
	{ scripts/install-test-tools.sh $(BUILD) all 2>&1 | sed -u 's/^/tools     | /'; } & tools=$$!; \
	{ $(MAKE) --no-print-directory test-plain 2>&1 | sed -u 's/^/plain     | /'; } & plain=$$!; \
	{ $(MAKE) --no-print-directory test-web 2>&1 | sed -u 's/^/web       | /'; } & web=$$!; \
	$(MAKE) --no-print-directory test-sanitized 2>&1 | sed -u 's/^/sanitized | /' || rc=1; \
	wait $$plain || rc=1; \
	wait $$web || rc=1; \
	wait $$tools || true; \
	tests/skipped_summary.sh $(BUILD); \
	[ $$rc -eq 0 ] && echo "make test: every lane passed" || echo "make test: FAILED (see the lines above)"; \
	exit $$rc

# The test tools, installed once, in three sets (scripts/install-test-tools.sh): `make test` starts
# the tools lane beside the builds, and a lane that needs a set asks for it before its first use
# of it, which waits (flock) while the tools lane is installing it and then finds nothing missing.
# (Whichever comes first installs; a failed install is tried again by the lane and fails it, with
# apt's own words.) The end-to-end tests' set comes first: they start without waiting for the
# browsers and emscripten.
DEPS = scripts/install-test-tools.sh $(BUILD) $(1)
# The plain build folder is built by one lane at a time: the browser lane takes its resources from
# it while the plain lane may be building the rest.
BUILD_LOCK = flock $(BUILD)/.build.lock
# The end-to-end tests time the real program in real time (a spin seen while it turns, a sound
# within 0.4 s of a click, the screen reader's words) and run alone: the browser lane's tests and
# the sanitizer builds' tests, which take whole processors, do not start while they run, and they
# wait for those (whichever is ready first goes first). The builds go on beside them at a low
# priority (the browser edition's at nice 10, a tenth of a processor that a test wants; the
# sanitizers' at nice 19, under 2 %).
E2E_TURN = flock -x $(BUILD)/.e2e.lock
NOT_BESIDE_E2E = flock -s $(BUILD)/.e2e.lock

.PHONY: test-plain test-sanitized build-resgen build-plain build-asan-only build-tsan-only
test-plain: build-plain
	$(call DEPS,test-e2e)
	$(E2E_TURN) sh -c 'cd $(BUILD) && ctest --output-on-failure -j$(JOBS)'

# The browser edition's tests: the page built from the plain build's resources (and the headless
# host's reference boards, below), played in Debian's headless Chromium through puppeteer-core
# (from the npm registry, as locked: scripts/install-node-modules.py), a whole
# game compared with the headless host's pictures of it (the plain build's reference_boards),
# played with the mouse and with the keys alone (what a screen reader is told checked too, and
# the page by axe-core); on phones and tablets (the screen picked, the controls' sizes, a turn,
# a pinch, a change of density or zoom, the whole game again on a phone's screens); then the
# page as an installed app: its manifest, offline play and the font subsets; then a new build
# served while it is open: a reload shows it, a game keeps its own.
.PHONY: test-web build-web-only
test-web:
	$(call DEPS,test-web)
	$(BUILD_LOCK) cmake --build $(BUILD) -j$(JOBS) --target sumbrix_resources reference_boards
	python3 scripts/install-node-modules.py tests/web
	python3 tests/web/serve_test.py
	$(BESIDE_TESTS_BUILD) build-web-only WEB_CCACHE=-DSUMBRIX_CCACHE=ON
	$(call DEPS,test)
	$(NOT_BESIDE_E2E) $(MAKE) --no-print-directory test-web-run
# The page tested, never beside the end-to-end tests: the browsers would take processor time
# their real-time checks need. Two scripts at a time, each in a browser of its own (they mostly
# wait for the game's real time), their lines marked with the script's name.
.PHONY: test-web-run
test-web-run:
	@echo "browser tests: two at a time"
	@set -o pipefail; rc=0; \
	{ $(call WEB_SCRIPT,browser_test.js,$(WEB_BUILD) $(BUILD)/tests/reference_boards) && \
	  $(call WEB_SCRIPT,install_test.js,$(WEB_BUILD)); } & first=$$!; \
	{ $(call WEB_SCRIPT,devices_test.js,$(WEB_BUILD) $(BUILD)/tests/reference_boards) && \
	  $(call WEB_SCRIPT,update_test.js,$(WEB_BUILD)); } || rc=1; \
	wait $$first || rc=1; \
	[ $$rc -eq 0 ] && echo "browser tests: every script passed" || echo "browser tests: FAILED (see the lines above)"; \
	exit $$rc
# One browser test script, each line led by its name: $(call WEB_SCRIPT,SCRIPT,ARGUMENTS).
WEB_SCRIPT = { echo "node tests/web/$(1) $(2)"; node tests/web/$(1) $(2) 2>&1 | sed -u 's/^/$(basename $(1)): /'; }

# The ThreadSanitizer build is made while the AddressSanitizer build's tests run (once the
# end-to-end tests' tools are there: the desktop's tests draw with the fallback faces and read
# PDFs back).
test-sanitized:
	$(BACKGROUND_BUILD) build-asan-only
	@set -o pipefail; rc=0; \
	($(call DEPS,test-e2e) && $(NOT_BESIDE_E2E) sh -c "cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS) -L 'headless|host-desktop'") & asan=$$!; \
	$(BACKGROUND_BUILD) build-tsan-only || rc=1; \
	wait $$asan || rc=1; \
	[ $$rc -eq 0 ] && $(NOT_BESIDE_E2E) sh -c "cd $(TSAN_BUILD) && ctest --output-on-failure -j$(JOBS) -L 'headless|host-desktop|sanitized'"

deps:
	@scripts/install-deps.sh run

deps-test:
	@$(call DEPS,test)

deps-test-build:
	@scripts/install-deps.sh test-build

# The plain build as `make test` makes it: the program, its print module and the end-to-end
# tests (the tests need their libraries: `make test` installs them). The headless tests are left
# out (-DSUMBRIX_HEADLESS_TESTS=ON puts them in), and so are the benchmarks (`make bench`).
PLAIN_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DSUMBRIX_CCACHE=ON -DSUMBRIX_TESTS=ON -DSUMBRIX_REQUIRE_TESTS=ON -DSUMBRIX_HEADLESS_TESTS=OFF $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
build: build-plain
build-plain:
	mkdir -p $(BUILD)
	$(BUILD_LOCK) $(PLAIN_CONFIGURE)
	$(BUILD_LOCK) cmake --build $(BUILD) -j$(JOBS)

# The resource compiler of the plain build, which the sanitizer builds use too.
build-resgen:
	$(PLAIN_CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS) --target resgen

# The browser edition, built with Debian's emscripten into build-web/ (index.html, index.js,
# index.wasm and index.data, the faces), from the core, the game and the browser host, with the
# pictures and sounds the plain build's resource compiler makes; then served on localhost.
# (Debian's emscripten looks for its acorn module where the image's Node.js does not: NODE_PATH.)
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
.PHONY: web build-web deps-web
deps-web:
	@scripts/install-deps.sh web
build-web: deps-web
	$(GAME_CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix_resources
	$(MAKE) --no-print-directory build-web-only
# The page alone, from the resources the plain build has made.
build-web-only:
	$(WEB_ENV) emcmake cmake -S hosts/browser -B $(WEB_BUILD) -G Ninja -DSUMBRIX_RESOURCES=$(abspath $(BUILD))/res $(WEB_CCACHE)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
# Served as a static host that compresses serves it: the build's .br/.gz copies when the browser
# takes them, index.wasm as application/wasm (hosts/browser/serve.py).
web: build-web
	@echo "Sumbrix in the browser: http://127.0.0.1:8000/ (Ctrl+C stops the server)"
	python3 hosts/browser/serve.py $(WEB_BUILD) --port 8000 --bind 127.0.0.1

.PHONY: bench
bench: deps-test
	cmake -S . -B $(BUILD) -G Ninja -DSUMBRIX_TESTS=ON -DSUMBRIX_REQUIRE_TESTS=ON -DSUMBRIX_HEADLESS_TESTS=ON -DSUMBRIX_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix_bench

# The browser edition in headless Chromium: bytes of a first visit, navigation to the board on
# screen, click to pixels, CPU idle and during a spin; 10 rounds after a warm-up, results in
# $(WEB_BUILD)/bench/results.md (see docs/performance.md). The page from the plain build's resources.
# Then the start-up against a plain canvas page, alternating, under a phone's conditions and in
# Lighthouse (bench/web's own modules, as locked: only this target installs them), mobile and
# desktop presets, 3 runs each; results in $(WEB_BUILD)/bench/startup.md.
WEB_BENCH_ROUNDS ?= 10
WEB_STARTUP_RUNS ?= 3
.PHONY: bench-web
bench-web: build-web-only
	python3 scripts/install-node-modules.py tests/web
	python3 scripts/install-node-modules.py bench/web
	node bench/web/page_bench.js $(WEB_BUILD) --rounds $(WEB_BENCH_ROUNDS)
	CHROME_PATH=/usr/bin/chromium node bench/web/startup_bench.js $(WEB_BUILD) --runs $(WEB_STARTUP_RUNS)

# The game alone, as `make run`, `make package` and `make web` build it: the tests and benchmarks
# are not configured, so whatever test packages are installed or missing cannot stop it.
GAME_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DSUMBRIX_TESTS=OFF -DSUMBRIX_REQUIRE_TESTS=OFF -DSUMBRIX_BENCH=OFF
build-game:
	$(GAME_CONFIGURE) $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix

SANITIZER_CONFIGURE = -G Ninja -DSUMBRIX_CCACHE=ON -DSUMBRIX_REQUIRE_TESTS=ON -DSUMBRIX_HEADLESS_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DSUMBRIX_BENCH=OFF -DSUMBRIX_RESGEN=$(abspath $(BUILD))/tools/resgen $(CMAKE_FLAGS) $(if $(CI),-DSUMBRIX_WERROR=ON)
build-asan: build-resgen
	$(MAKE) --no-print-directory build-asan-only
build-asan-only:
	cmake -S . -B $(ASAN_BUILD) -DSUMBRIX_SANITIZE=address $(SANITIZER_CONFIGURE)
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target sumbrix_tests

build-tsan: build-resgen
	$(MAKE) --no-print-directory build-tsan-only
build-tsan-only:
	cmake -S . -B $(TSAN_BUILD) -DSUMBRIX_SANITIZE=thread $(SANITIZER_CONFIGURE)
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
	$(GAME_CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target contact_sheet

# Sumbrix against KPatience, AisleRiot and a bare Qt 6 window, started in turn in Xvfb servers
# of its own, 10 rounds on a 1024x768 screen and a 1920x1080 one under openbox (where the bare
# window is also started maximised): medians, worst runs and ratios in
# $(BUILD)/peers/results.md (see docs/performance.md).
PEER_RUNS ?= 10
PEER_FULL_RUNS ?= 3
.PHONY: bench-peers
bench-peers: deps
	$(GAME_CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target sumbrix
	bench/peers/run.sh $(BUILD) $(PEER_RUNS) $(PEER_FULL_RUNS)

# The README's commands on an empty Debian 12 root, as a newcomer with sudo runs them: `make run`
# to the board (on a root with GoogleTest and without stb_truetype, and again after `make test`),
# and `make test` to its end, with its phase table (tests/fresh/check_fresh.sh). Needs root (or
# sudo) and about 45 minutes; 77 from the script (this machine cannot make a root) is a skip.
.PHONY: check-fresh
check-fresh:
	@tests/fresh/check_fresh.sh; st=$$?; [ $$st -eq 77 ] || exit $$st
