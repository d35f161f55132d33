/*
 * Hands each libFuzzer input to the linked target's fuzzOneInput and gives that target its checks
 * and scratch files. A failed check aborts, which the fuzzer records as a crash, so returning
 * means the input passed. The scratch folder is the only state kept here between inputs.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/date_time.h"
#include "support/temp_folder.h"

namespace ornix::fuzz_support {

namespace {

// open() always answers the lowest free number.
int lowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd;
}

// A function-local static: libFuzzer gives a target no object of its own to
// keep it in, and the folder must outlive every input.
const test_support::TempFolder& folder() {
  static const test_support::TempFolder scratch;
  return scratch;
}

}  // namespace

void fail(const char* what, std::string_view text) {
  if (text.empty()) {
    std::fprintf(stderr, "%s\n", what);
  } else {
    // The view need not end in a NUL, so the precision bounds the read; printing still stops at a
    // NUL inside the text.
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  }
  std::abort();
}

std::string scratchFile(std::string_view name, std::string_view bytes) {
  return folder().write(name, bytes);
}

const std::string& scratchFolder() { return folder().path(); }

ScanSettings readerSettings(ScanMode mode) {
  ScanSettings settings;
  settings.currentYear = kCurrentYear;
  settings.scanMode = mode;
  if (mode == ScanMode::kFast) {
    settings.period.begin = encodeDateTime(2026, 12, 14, 8, 0, 0, 0);
    settings.period.end = encodeDateTime(2026, 12, 15, 23, 59, 59, 0);
  }
  return settings;
}

void checkScanned(ScanMode mode, double bytesScanned, size_t size) {
  const double all = static_cast<double>(size);
  // For a 100-byte log, a full read must count exactly 100, a fast one anything from 0 to 100.
  if (mode == ScanMode::kFull ? bytesScanned != all : bytesScanned < 0 || bytesScanned > all) {
    fail("the volume scanned is not the part of the log read");
  }
}

// Keeps the pointer, not a copy, so the text must outlive the check.
DescriptorCheck::DescriptorCheck(const char* what)
    : what_(what), lowest_(lowestFreeDescriptor()) {}

void DescriptorCheck::check() const {
  const int now = lowestFreeDescriptor();
  // If 3 was free at construction and a run keeps it open, the probe now gets 4.
  if (now != lowest_) {
    std::fprintf(stderr, "%s left a file open: the lowest free descriptor went from %d to %d\n",
                 what_, lowest_, now);
    std::abort();
  }
}

}  // namespace ornix::fuzz_support

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ornix::fuzz_support::fuzzOneInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
