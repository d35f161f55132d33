# The two commands of the Quick start, and the sanitizer run of CI.
#   make demo            build, then run the analyser on examples/
#   make check           build and run every test
#   make check-sanitize  the same tests under AddressSanitizer and UBSan
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest
# ON turns compiler warnings into errors (CI does).
WERROR ?= OFF
MAKEFLAGS += --no-print-directory

.PHONY: all configure build demo check check-sanitize deps clean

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

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
