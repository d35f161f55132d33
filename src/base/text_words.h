// Texts handled eight bytes at a time: loads and stores of whole words, a
// word of the last few bytes that reads nothing past them, a copy and an
// equality test for the short texts of the log lines and the store's keys.
// Owns no text.
#ifndef ORNIX_BASE_TEXT_WORDS_H_
#define ORNIX_BASE_TEXT_WORDS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ornix {

inline uint64_t loadWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

inline void storeWord(char* p, uint64_t word) { std::memcpy(p, &word, 8); }

// The n bytes at p (1 <= n <= 8) as a word in memory order, the bytes above
// them 0. Reads only those bytes: overlapping loads of 4, or single bytes.
inline uint64_t loadPartialWord(const char* p, std::size_t n) {
  if (n >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    return uint64_t{low} | uint64_t{high} << (8 * (n - 4));
  }
  const auto byte = [p](std::size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
}

// memmove for the short texts that most fields hold (a log line assigns a
// few per line): whole words, every load before the first store, so that
// overlapping ranges are fine. Longer texts go to memmove.
inline void moveShortText(char* to, const char* from, std::size_t n) {
  if (n > 32) {
    std::memmove(to, from, n);
  } else if (n >= 16) {
    const uint64_t a = loadWord(from), b = loadWord(from + 8);
    const uint64_t c = loadWord(from + n - 16), d = loadWord(from + n - 8);
    storeWord(to, a);
    storeWord(to + 8, b);
    storeWord(to + n - 16, c);
    storeWord(to + n - 8, d);
  } else if (n >= 8) {
    const uint64_t a = loadWord(from), b = loadWord(from + n - 8);
    storeWord(to, a);
    storeWord(to + n - 8, b);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
}

// The last byte `c` of the `n` bytes at `p`, or nullptr: memrchr, which not
// every C library has, a word at a time. Each byte equal to `c` gets its
// high bit exactly (no carry crosses a byte), so the highest bit is the last.
inline const char* findLastByte(const char* p, std::size_t n, char c) {
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  const uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  const auto matches = [pattern](uint64_t word) {
    const uint64_t x = word ^ pattern;
    return ~(((x & kLow7) + kLow7) | x) & ~kLow7;
  };
  const auto last = [](uint64_t found) { return static_cast<std::size_t>(63 - std::countl_zero(found)) / 8; };
  for (; n >= 8; n -= 8) {
    const uint64_t found = matches(loadWord(p + n - 8));
    if (found != 0) return p + n - 8 + last(found);
  }
  if (n == 0) return nullptr;
  // The bytes above the n read as 0, which must not match a 0 sought.
  const uint64_t found = matches(loadPartialWord(p, n)) & ((uint64_t{1} << (8 * n)) - 1);
  return found != 0 ? p + last(found) : nullptr;
}

// a == b, for short texts without a call.
inline bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 64) return std::memcmp(a.data(), b.data(), n) == 0;
  if (n < 8) return n == 0 || loadPartialWord(a.data(), n) == loadPartialWord(b.data(), n);
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (loadWord(a.data() + i) != loadWord(b.data() + i)) return false;
  }
  return loadWord(a.data() + n - 8) == loadWord(b.data() + n - 8);
}

}  // namespace ornix

#endif  // ORNIX_BASE_TEXT_WORDS_H_
