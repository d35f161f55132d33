#include "report/number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/whole_number.h"

namespace ornix {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int kMaxDecimals = 9;
constexpr int kMaxWidth = 40;
constexpr long double kTwo63 = 9223372036854775808.0L;
constexpr long double kTwo64 = 18446744073709551616.0L;
constexpr long double kTwoMinus64 = 1.0L / kTwo64;
constexpr uint64_t kTen18 = 1000000000000000000ULL;
constexpr Wide kHalf = Wide{1} << 127;  // one half, in units of 2^-128

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// kShiftBound[k], in units of 2^-128 of the last decimal place: more than
// printf's 18 leading digits can move a value whose integer digits and
// decimals number k together (half a unit of the 18th digit,
// 0.5 * 10^(k-18) places, rounded up).
constexpr std::array<Wide, 18> kShiftBound = [] {
  std::array<Wide, 18> b{};
  for (size_t k = 0; k < b.size(); ++k) b[k] = kHalf / kPowersOfTen[18 - k] + 1;
  return b;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A magnitude split exactly: whole + fraction / 2^128.
struct Split {
  uint64_t whole = 0;
  Wide fraction = 0;
};

// |value| split, for a finite value below 2^63 in magnitude; false for the
// others. A magnitude below 2^-64 comes out as zero: no text of 9 decimals
// or fewer tells it apart.
bool split(long double value, Split& s) {
  if constexpr (kLongDoubleIsX87) {
    // Integer shifts instead of conversions, which are slow on that unit.
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    uint64_t significand = 0;
    uint16_t top = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&top, bytes + 8, sizeof top);
    const int exponent = (top & 0x7FFF) - 16383;  // value = significand * 2^(exponent - 63)
    if (exponent >= 63) return false;             // 2^63 and above, infinities, NaN
    s = Split{};
    if (exponent < -64) return true;
    if (exponent >= 0) {
      s.whole = significand >> (63 - exponent);
      s.fraction = Wide{significand << (exponent + 1)} << 64;
    } else {
      s.fraction = Wide{significand} << (exponent + 65);
    }
    return true;
  } else {
    // Elsewhere by conversions, each exact: the fraction keeps bits of the
    // magnitude only, and the lowest bit of one from 2^-64 up is 2^-127 or
    // above.
    const long double m = std::fabs(value);
    if (!(m < kTwo63)) return false;
    s = Split{};
    if (m < kTwoMinus64) return true;
    s.whole = static_cast<uint64_t>(m);
    long double f = (m - static_cast<long double>(s.whole)) * kTwo64;
    const auto high = static_cast<uint64_t>(f);
    f = (f - static_cast<long double>(high)) * kTwo64;
    s.fraction = (Wide{high} << 64) | static_cast<uint64_t>(f);
    return true;
  }
}

// fraction * 10^decimals / 2^128 as its whole digits and the rest.
struct Scaled {
  uint64_t digits = 0;
  Wide rest = 0;  // in units of 2^-128
};

Scaled scale(Wide fraction, uint64_t power) {
  const Wide high = Wide{static_cast<uint64_t>(fraction >> 64)} * power;
  const Wide low = Wide{static_cast<uint64_t>(fraction)} * power;
  const Wide middle = static_cast<uint64_t>(high) + (low >> 64);
  return {static_cast<uint64_t>(high >> 64) + static_cast<uint64_t>(middle >> 64),
          (middle << 64) | static_cast<uint64_t>(low)};
}

int digitCount(uint64_t n) {
  int count = 1;
  while (count < 20 && n >= kPowersOfTen[count]) ++count;
  return count;
}

// Writes the `count` lowest digits of `n` (with leading zeros) to end back.
char* putDigits(char* end, uint64_t n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (count == 1) *--end = static_cast<char>('0' + n % 10);
  return end;
}

// Writes `n` without leading zeros, with a blank before every group of three
// when `grouped`, to end back.
char* putWhole(char* end, uint64_t n, bool grouped) {
  if (grouped) {
    for (; n >= 1000; n /= 1000) {
      end = putDigits(end, n % 1000, 3);
      *--end = ' ';
    }
  }
  return putDigits(end, n, digitCount(n));
}

// Lays out sign, whole part, point and `decimals` digits of `fraction`,
// right-aligned in `width`.
void layOut(bool negative, uint64_t whole, uint64_t fraction, int decimals, int width, bool grouped,
            NumberText& text) {
  char buffer[NumberText::kCapacity];
  char* const end = buffer + sizeof buffer;
  char* start = end;
  if (decimals > 0) {
    start = putDigits(start, fraction, decimals);
    *--start = '.';
  }
  start = putWhole(start, whole, grouped);
  if (negative) *--start = '-';
  const auto size = static_cast<size_t>(end - start);
  const size_t pad = static_cast<size_t>(width) > size ? static_cast<size_t>(width) - size : 0;
  std::memset(text.data, ' ', pad);
  std::memcpy(text.data + pad, start, size);
  text.size = pad + size;
}

bool acceptable(int decimals, int width) {
  return decimals >= 0 && decimals <= kMaxDecimals && width <= kMaxWidth;
}

// exactGroupedText of the magnitude `s`, negative or not.
bool groupedTextOf(bool negativeValue, const Split& s, int decimals, int width, NumberText& text) {
  const uint64_t power = kPowersOfTen[decimals];
  uint64_t whole = s.whole;
  uint64_t fraction = 0;  // in units of the last decimal place
  if (s.fraction == 0) {
    // printf keeps 18 digits: the 19th of a larger whole number rounds half
    // to even, and zeros take its place.
    if (whole >= kTen18) {
      uint64_t tens = whole / 10;
      const uint64_t last = whole % 10;
      if (last > 5 || (last == 5 && (tens & 1) != 0)) ++tens;
      whole = tens * 10;
    }
  } else {
    const int places = (whole == 0 ? 0 : digitCount(whole)) + decimals;
    if (places >= 18) return false;
    const Scaled scaled = scale(s.fraction, power);
    const Wide distance = scaled.rest >= kHalf ? scaled.rest - kHalf : kHalf - scaled.rest;
    bool up = scaled.rest > kHalf;
    if (distance == 0) {
      // Exactly halfway: printf's digits hold the value itself when it has
      // 18 digits at most, and the half rounds up.
      const uint64_t digits = whole * power + scaled.digits;
      if (digits * 10 + 5 >= kTen18) return false;
      up = true;
    } else if (distance <= kShiftBound[places]) {
      return false;  // printf's 18 digits may fall on the other side
    }
    fraction = scaled.digits + (up ? 1 : 0);
    if (fraction == power) {
      fraction = 0;
      ++whole;
    }
  }
  const bool negative = negativeValue && (whole != 0 || fraction != 0);
  layOut(negative, whole, fraction, decimals, width, true, text);
  return true;
}

}  // namespace

bool exactGroupedText(long double value, int decimals, int width, NumberText& text) {
  Split s;
  if (!acceptable(decimals, width) || !split(value, s)) return false;
  return groupedTextOf(value < 0, s, decimals, width, text);
}

bool exactGroupedShifted(uint64_t whole, int shift, int decimals, int width, NumberText& text) {
  if (!acceptable(decimals, width) || whole >= (uint64_t{1} << 63) || shift < 0 || shift > 63) {
    return false;
  }
  // The split that split() makes of the quotient, which is exact: its bits
  // below the point, from the top of the 128-bit fraction down.
  Split s;
  s.whole = whole >> shift;
  const uint64_t below = shift == 0 ? 0 : whole & ((uint64_t{1} << shift) - 1);
  if (below != 0) s.fraction = Wide{below} << (128 - shift);
  return groupedTextOf(false, s, decimals, width, text);
}

bool exactFixedText(long double value, int decimals, int width, NumberText& text) {
  Split s;
  if (!acceptable(decimals, width) || !split(value, s)) return false;
  uint64_t whole = s.whole;
  uint64_t fraction = 0;
  if (s.fraction != 0) {
    const uint64_t power = kPowersOfTen[decimals];
    const Scaled scaled = scale(s.fraction, power);
    if (scaled.rest == kHalf) return false;
    fraction = scaled.digits + (scaled.rest > kHalf ? 1 : 0);
    if (fraction == power) {
      fraction = 0;
      ++whole;
    }
  }
  // printf shows the sign of every negative value, -0 and those that round
  // to zero included.
  layOut(std::signbit(value), whole, fraction, decimals, width, false, text);
  return true;
}

}  // namespace ornix
