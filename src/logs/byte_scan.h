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

// The high bits of the bytes [from, to) of an eight-byte half (0 <= from,
// to <= 8; none when from >= to).
inline uint64_t halfRange(size_t from, size_t to) {
  if (from >= to) return 0;
  const uint64_t below = to >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * to)) - 1;
  return below & (~uint64_t{0} << (8 * from)) & 0x8080808080808080ULL;
}

// Visits the hits of `flags` (a block's match) among its bytes [from, to),
// as positions base + k; false once visit says stop.
template <typename Flags, typename Visit>
[[gnu::always_inline]] inline bool visitFlags(Flags flags, size_t base, size_t from, size_t to,
                                              Visit& visit) {
  const auto halves = reinterpret_cast<Words2>(flags);
  uint64_t low = halves[0] & halfRange(from < 8 ? from : 8, to < 8 ? to : 8);
  uint64_t high = halves[1] & halfRange(from > 8 ? from - 8 : 0, to > 8 ? to - 8 : 0);
  for (; low != 0; low &= low - 1) {
    if (!visit(base + static_cast<size_t>(std::countr_zero(low)) / 8)) return false;
  }
  for (; high != 0; high &= high - 1) {
    if (!visit(base + 8 + static_cast<size_t>(std::countr_zero(high)) / 8)) return false;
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
  using byte_scan_detail::visitFlags;
  const char* const s = text.data();
  const size_t n = text.size();
  if (n < Extra + 1 || from >= n - Extra) return;
  const size_t end = n - Extra;  // where the last word may start, plus one
  if (n < 16 + Extra) {
    char padded[16 + Extra] = {};
    std::memcpy(padded, s, n);
    visitFlags(match(padded), 0, from, end, visit);
    return;
  }
  size_t i = from;
  for (; i + 16 <= end; i += 16) {
    const auto flags = match(s + i);
    const auto halves = reinterpret_cast<Words2>(flags);
    if ((halves[0] | halves[1]) != 0 && !visitFlags(flags, i, 0, 16, visit)) return;
  }
  // The last block ends at `end`; its bytes before i were looked at.
  if (i < end) visitFlags(match(s + end - 16), end - 16, i - (end - 16), 16, visit);
}

}  // namespace ornix

#endif  // ORNIX_LOGS_BYTE_SCAN_H_
