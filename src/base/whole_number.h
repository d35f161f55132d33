// Whole numbers read from text, the one parser under every integer the
// program reads: the settings file's values and the `days` word (decimal,
// or hexadecimal after "$" or "0x"), and the decimal fields of the log lines
// (readDecimal). Owns the conversions and their overflow rule: a value that
// does not fit is refused, never wrapped; and the sum that is held at the
// 64-bit range instead (saturatingSum), which the byte sums of sites and
// charts take; and a whole number's 80-bit value made without the x87 unit
// (setExtended).
#ifndef ORNIX_BASE_WHOLE_NUMBER_H_
#define ORNIX_BASE_WHOLE_NUMBER_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "base/ascii.h"

namespace ornix {

// a + b, held at the 64-bit range where the sum would leave it.
inline int64_t saturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// Whether long double is the x87 80-bit format, in memory from its lowest
// byte up: a 64-bit significand with its leading 1 explicit, then the sign
// and a 15-bit exponent biased by 16383 (the rest of the type is padding).
// Where it is, its bits are read and written as integers, which the x87
// unit's conversions are slow to do.
inline constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                         std::numeric_limits<long double>::max_exponent == 16384 &&
                                         std::endian::native == std::endian::little;

// Sets `to` to `whole`, exactly, as static_cast<long double>(whole) would.
// Where long double is the x87 format, its bytes are written as integers:
// the conversion loads the number into the x87 unit from memory and stores
// it back, a stall on every log line's amount, which the scan seldom reads
// again as an 80-bit value.
inline void setExtended(long double& to, uint64_t whole) {
  if constexpr (kLongDoubleIsX87) {
    // Zero is all zero bits.
    uint64_t significand = 0;
    uint16_t exponent = 0;
    if (whole != 0) {
      const int shift = std::countl_zero(whole);
      significand = whole << shift;
      exponent = static_cast<uint16_t>(16383 + 63 - shift);
    }
    std::memcpy(reinterpret_cast<char*>(&to), &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&to) + sizeof significand, &exponent, sizeof exponent);
  } else {
    to = static_cast<long double>(whole);
  }
}

enum class ScanResult {
  kRead,      // a number was read and the text moved past it
  kMissing,   // no number stands there; the text and the value are unchanged
  kOverflow,  // the digits do not fit the type; the text and the value are unchanged
};

// An optional sign and at least one decimal digit at the start of `text`
// (no white space before them), as the C library's "%d" takes them after
// its white space.
template <typename T>
ScanResult readDecimal(std::string_view& text, T& value) {
  static_assert(std::is_signed_v<T> && std::is_integral_v<T>);
  using Unsigned = std::make_unsigned_t<T>;
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  // The magnitude of the most negative value is one more than the maximum.
  const Unsigned limit = static_cast<Unsigned>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
  Unsigned magnitude = 0;
  bool overflow = false;
  const size_t first = i;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    const auto digit = static_cast<Unsigned>(text[i] - '0');
    if (magnitude > (limit - digit) / 10) overflow = true;
    else magnitude = magnitude * 10 + digit;
  }
  if (i == first) return ScanResult::kMissing;
  if (overflow) return ScanResult::kOverflow;
  // Unsigned to signed conversion is modular, so the most negative value
  // comes out right.
  value = static_cast<T>(negative ? Unsigned{0} - magnitude : magnitude);
  text.remove_prefix(i);
  return ScanResult::kRead;
}

// Converts the whole of `text`: an optional sign, then decimal digits, or
// hexadecimal digits after "$", "0x" or "0X". Returns false, leaving `value`
// untouched, for an empty or malformed text or one outside the 32-bit range.
bool parseWholeNumber(std::string_view text, int32_t& value);

}  // namespace ornix

#endif  // ORNIX_BASE_WHOLE_NUMBER_H_
