// Block-at-a-time byte search for the line parsers: sixteen bytes per step
// through the compiler's vector extension (SSE2 on x86-64, plain words on a
// machine without vectors), so that finding a few kinds of byte in a short
// line costs neither a library call per kind nor a branch per byte. Owns no
// line format; the parsers say which bytes they look for.
#ifndef ORNIX_LOGS_BYTE_SCAN_H_
#define ORNIX_LOGS_BYTE_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ornix {

// Sixteen bytes of a line; a comparison gives -1 in each byte that matches.
using Bytes16 = char __attribute__((vector_size(16)));
using Words2 = uint64_t __attribute__((vector_size(16)));

// Byte k of a block is the byte at p + k: the first hit is the lowest bit.
static_assert(std::endian::native == std::endian::little, "byte order of the block scan");

// Calls visit(i) for each i in [from, text.size()) whose byte `match`
// flags, in order, until visit returns false. `match` maps a block to -1 in
// the bytes it looks for and 0 elsewhere, e.g. [](Bytes16 b) { return b == '"'; }.
template <typename Match, typename Visit>
void forEachHit(std::string_view text, size_t from, Match match, Visit visit) {
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const char* const s = text.data();
  const size_t n = text.size();
  // Visits the flagged bytes of the block at `base`, from byte `skip` on.
  const auto visitBlock = [&](size_t base, size_t skip) {
    Bytes16 block;
    std::memcpy(&block, s + base, 16);
    const auto halves = reinterpret_cast<Words2>(match(block));
    uint64_t low = halves[0] & kHigh;
    uint64_t high = halves[1] & kHigh;
    if ((low | high) == 0) return true;
    if (skip >= 8) {
      low = 0;
      high &= ~uint64_t{0} << (8 * (skip - 8));
    } else {
      low &= ~uint64_t{0} << (8 * skip);
    }
    for (; low != 0; low &= low - 1) {
      if (!visit(base + static_cast<size_t>(std::countr_zero(low)) / 8)) return false;
    }
    for (; high != 0; high &= high - 1) {
      if (!visit(base + 8 + static_cast<size_t>(std::countr_zero(high)) / 8)) return false;
    }
    return true;
  };
  size_t i = from;
  for (; i + 16 <= n; i += 16) {
    if (!visitBlock(i, 0)) return;
  }
  if (i >= n) return;
  if (n >= 16) {
    visitBlock(n - 16, 16 - (n - i));  // the last block, without the bytes seen
    return;
  }
  for (; i < n; ++i) {  // a text under sixteen bytes
    Bytes16 block = {};
    block[0] = s[i];
    if (match(block)[0] != 0 && !visit(i)) return;
  }
}

}  // namespace ornix

#endif  // ORNIX_LOGS_BYTE_SCAN_H_
