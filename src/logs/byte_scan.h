// Block-at-a-time byte search for the line parsers: sixteen bytes per step
// through the compiler's vector extension (SSE2 on x86-64, plain words on a
// machine without vectors), so that finding a few kinds of byte or short
// words in a line costs neither a library call per kind nor a branch per
// byte. Owns no line format; the parsers say what they look for.
#ifndef ORNIX_LOGS_BYTE_SCAN_H_
#define ORNIX_LOGS_BYTE_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ornix {

// Sixteen bytes of a line; a comparison gives -1 (as a vector of signed
// char) in each byte that matches.
using Bytes16 = char __attribute__((vector_size(16)));
using Words2 = uint64_t __attribute__((vector_size(16)));

// Byte k of a block is the byte at p + k: the first hit is the lowest bit.
static_assert(std::endian::native == std::endian::little, "byte order of the block scan");

inline Bytes16 loadBytes16(const char* p) {
  Bytes16 block;
  std::memcpy(&block, p, 16);
  return block;
}

namespace byte_scan_detail {

// The matches of a block (-1 or 0 in each byte) as sixteen bits, bit k for
// byte k: one instruction with SSE2, else the high bits of each half
// gathered by a multiply (the partial products fall on distinct bits).
template <typename Flags>
inline uint32_t maskOf(Flags flags) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Bytes16>(flags)));
#else
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  constexpr uint64_t kGather = 0x0002040810204081ULL;
  const auto halves = reinterpret_cast<Words2>(flags);
  const uint64_t low = ((halves[0] & kHighBits) * kGather) >> 56;
  const uint64_t high = ((halves[1] & kHighBits) * kGather) >> 56;
  return static_cast<uint32_t>(low | high << 8);
#endif
}

// The bits [from, to) of a block's mask (0 <= from, to <= 16; none when
// from >= to).
inline uint32_t bitRange(size_t from, size_t to) {
  if (from >= to) return 0;
  return ((uint32_t{1} << to) - 1) & ~((uint32_t{1} << from) - 1);
}

// Visits the hits of `mask` as positions base + k; false once visit says
// stop.
template <typename Visit>
[[gnu::always_inline]] inline bool visitMask(uint32_t mask, size_t base, Visit& visit) {
  for (; mask != 0; mask &= mask - 1) {
    if (!visit(base + static_cast<size_t>(std::countr_zero(mask)))) return false;
  }
  return true;
}

}  // namespace byte_scan_detail

// Calls visit(i), in order and until visit returns false, for each i in
// [from, text.size() - Extra) that `match` flags. match(p) gives -1 in byte
// k of its result where the text at p + k is what it looks for; it may read
// the bytes p[0] .. p[15 + Extra] (those past the end of a short text read
// as 0), so that it can look for a word of 1 + Extra bytes, e.g.
//   [](const char* p) { return loadBytes16(p) == '"'; }                      Extra 0
//   [](const char* p) { return (loadBytes16(p) == 'G') & (loadBytes16(p + 1) == 'E'); }  Extra 1
template <size_t Extra = 0, typename Match, typename Visit>
void forEachHit(std::string_view text, size_t from, Match match, Visit visit) {
  using byte_scan_detail::bitRange;
  using byte_scan_detail::maskOf;
  using byte_scan_detail::visitMask;
  const char* const s = text.data();
  const size_t n = text.size();
  if (n < Extra + 1 || from >= n - Extra) return;
  const size_t end = n - Extra;  // where the last word may start, plus one
  if (n < 16 + Extra) {
    char padded[16 + Extra] = {};
    std::memcpy(padded, s, n);
    visitMask(maskOf(match(padded)) & bitRange(from, end), 0, visit);
    return;
  }
  size_t i = from;
  for (; i + 16 <= end; i += 16) {
    const uint32_t mask = maskOf(match(s + i));
    if (mask != 0 && !visitMask(mask, i, visit)) return;
  }
  // The last block ends at `end`; its bytes before i were looked at.
  if (i < end) visitMask(maskOf(match(s + end - 16)) & bitRange(i - (end - 16), 16), end - 16, visit);
}

}  // namespace ornix

#endif  // ORNIX_LOGS_BYTE_SCAN_H_
