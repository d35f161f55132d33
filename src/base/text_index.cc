#include "base/text_index.h"

#include <chrono>
#include <random>

namespace ornix {

namespace {

uint64_t drawSeed() {
  try {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No source of randomness (a bare chroot): the clock, which no one
    // outside can tell to the nanosecond.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(now) * 0x9e3779b97f4a7c15ULL;
  }
}

}  // namespace

extern const uint64_t kTextHashSeed = drawSeed();

}  // namespace ornix
