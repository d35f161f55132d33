#include "base/text_index.h"

#include <chrono>
#include <random>

namespace ornix {

namespace {

TextHashKey drawKey() {
  TextHashKey key{};
  try {
    std::random_device device;
    const auto draw = [&device] { return (static_cast<uint64_t>(device()) << 32) ^ device(); };
    key = TextHashKey{draw(), draw(), draw()};
  } catch (...) {
    // No source of randomness (a bare chroot): the clock, which no one
    // outside can tell to the nanosecond, spread over the three.
    uint64_t now =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto next = [&now] {
      return now = foldedProduct(now + 0x9e3779b97f4a7c15ULL, 0xd6e8feb86659fd93ULL);
    };
    key = TextHashKey{next(), next(), next()};
  }
  key.multiplier |= 1;
  key.finisher |= 1;
  return key;
}

}  // namespace

extern const TextHashKey kTextHashKey = drawKey();

}  // namespace ornix
