# SPDX-License-Identifier: MIT
# The two commands a newcomer needs: `make play` and `make test`.
# Each installs the missing Debian packages first, then configures and builds.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
DEB_BUILD ?= build-deb
ARGS ?=

.PHONY: play test setup build build-asan test-normal test-asan bench clang deb deb-check clean web web-test test-web-if-available

setup:
	@scripts/bootstrap.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERGEFORT_SANITIZE=ON -DMERGEFORT_BENCH=OFF

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The game alone: no tests or benchmarks are built to play.
play: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target mergefort
	./$(BUILD)/mergefort $(ARGS)

test-normal: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

test: test-normal test-asan test-web-if-available

# The browser version (build-web/, see README "In the browser").
WEB_BUILD ?= build-web
web:
	@scripts/web-build.sh $(WEB_BUILD) $(JOBS)

web-test:
	@scripts/web-test.sh $(WEB_BUILD) $(JOBS)

test-web-if-available:
	@scripts/web-test.sh --if-available $(WEB_BUILD) $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

# The same code built and tested with clang (the CI builds with both compilers).
clang: setup
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERGEFORT_BENCH=OFF
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) -j $(JOBS) --output-on-failure

# A Debian package of a stripped Release build: $(DEB_BUILD)/mergefort_<version>_<arch>.deb.
deb: setup
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# The package unpacked into a scratch folder and its game run from there, the tree hidden.
deb-check: deb
	scripts/check_deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(DEB_BUILD) $(WEB_BUILD)
