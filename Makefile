# The two commands of the Quick start, and the sanitizer run of CI.
#   make demo            build, then run the analyser on examples/
#   make check           build and run every test
#   make check-sanitize  the same tests under AddressSanitizer and UBSan
#   make check-tsan      the unit and end-to-end tests under ThreadSanitizer
# The Windows build and the releases:
#   make windows         cross build of build-windows/ornix.exe (mingw-w64)
#   make check-windows   its tests, and the end-to-end tests, under Wine
#   make dist            dist/: the Linux tarball and the Windows zip
#   make install         the Linux build under PREFIX (and DESTDIR)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
WINDOWS_BUILD ?= build-windows
DIST_BUILD ?= build-dist
DIST ?= dist
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest
# ON turns compiler warnings into errors (CI does).
WERROR ?= OFF
MAKEFLAGS += --no-print-directory

.PHONY: all configure build demo check check-sanitize check-tsan deps clean
.PHONY: windows check-windows deps-windows dist install

all: build

deps:
	@tools/install-deps

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DORNIX_WERROR=$(WERROR)

configure: $(BUILD)/CMakeCache.txt

build: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

demo: build
	@tools/run-demo $(BUILD)/ornix

check: deps build
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(JOBS)

check-sanitize: deps
	$(CMAKE) -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORNIX_SANITIZE=ON -DORNIX_BENCH=OFF \
	  -DORNIX_WERROR=$(WERROR)
	$(CMAKE) --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(CTEST) --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The HTTP scan runs on threads: the unit tests and the end-to-end tests
# (whose runs of the program are built with it too) under ThreadSanitizer,
# which stops at its first report. The browser, CGI and install tests run
# nothing on threads of their own and are left to the other builds, as are
# the fuzz replays (single-threaded, and replayed under ASan and UBSan).
check-tsan: deps
	$(CMAKE) -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORNIX_TSAN=ON -DORNIX_BENCH=OFF \
	  -DORNIX_WERROR=$(WERROR)
	$(CMAKE) --build $(TSAN_BUILD) -j $(JOBS) --target unit_tests e2e_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(CTEST) --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -E '_in_browser$$|_as_cgi$$|^install_|^include_layers$$|^fuzz_replay_'

# The cross compiler, its zlib (the gzip decompressor of ornix.exe) and
# GoogleTest's sources for the Windows build; Wine, and the locales that
# Wine takes the Windows user's locale from, for its tests.
deps-windows:
	@tools/install-deps g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest

$(WINDOWS_BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DORNIX_WERROR=ON

windows: deps-windows $(WINDOWS_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(WINDOWS_BUILD) -j $(JOBS) --target ornix

check-windows: windows build
	@tools/install-deps wine wine64 locales
	$(CMAKE) --build $(WINDOWS_BUILD) -j $(JOBS) --target unit_tests
	tools/check-windows $(BUILD) $(WINDOWS_BUILD)

# The Linux program of the tarball reads compressed logs with a static
# zlib: it needs no library beyond the C and C++ runtimes (Debian has no
# static ISA-L), and no test or benchmark is built for it.
$(DIST_BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(DIST_BUILD) -DCMAKE_BUILD_TYPE=Release -DORNIX_TESTS=OFF -DORNIX_BENCH=OFF \
	  -DORNIX_INFLATE=zlib -DZLIB_USE_STATIC_LIBS=ON -DORNIX_WERROR=ON

dist: deps windows $(DIST_BUILD)/CMakeCache.txt
	$(CMAKE) --build $(DIST_BUILD) -j $(JOBS) --target ornix
	tools/make-dist $(DIST_BUILD) $(WINDOWS_BUILD) $(DIST)

install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) $(WINDOWS_BUILD) $(DIST_BUILD) $(DIST)
