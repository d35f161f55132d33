/*
 * Turns byte counts, shares and times into the texts the reports print. The grouped and fixed
 * conversions first try an exact path into a NumberText and take printf where that declines; both
 * paths have to give the same text. For grouped numbers the printf path has three steps:
 * toDecimalDigits takes the leading digits, roundDigits rounds them as characters, and
 * groupedNumberByPrintf sets sign, spaces, point and padding.
 */
#include "report/number_format.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/date_time.h"
#include "platform/long_time.h"
#include "report/number_text.h"

namespace ornix {

namespace {

// Tied to "%.17Le" below: one digit before the point and 17 after it.
constexpr int kSignificantDigits = 18;

// |value| = 0.d1d2...d18 x 10^exponent, with the digits as characters.
struct DecimalDigits {
  char digits[kSignificantDigits];
  int count = 0;
  // The number of integer digits where positive: 1234.5 has 4, 0.0625 has -1.
  int exponent = 0;
};

DecimalDigits toDecimalDigits(long double magnitude) {
  DecimalDigits d;
  if (magnitude == 0) return d;
  // "%.17Le" gives exactly the 18 leading digits, rounded to nearest.
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", magnitude);
  int n = 0;
  const char* p = text;
  // Keeping digits only also skips the decimal point, whichever character the locale uses.
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9' && n < kSignificantDigits) d.digits[n++] = *p;
  }
  d.count = n;
  // Plus 1 because printf puts one digit before the point and this form none: 1234.5 prints with
  // e+03 and gets 4.
  d.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  return d;
}

// Rounds to `decimals` places as the grouped conversion does: on the digit
// string, the first dropped digit deciding, then trailing zeros dropped.
void roundDigits(DecimalDigits& d, int decimals) {
  if (d.count == 0) return;
  // How many digits stay: 0.0625 to 3 places keeps 2, and the dropped 5 turns 62 into 63. Below 0
  // the value is under a tenth of the last place, so it becomes zero.
  const int keep = d.exponent + decimals;
  if (keep < 0) {
    d.count = 0;
  } else if (keep < d.count) {
    if (d.digits[keep] >= '5') {
      int i = keep - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      if (i < 0) {
        // The carry left the first digit: 999.9995 to 3 places becomes a single 1 with exponent 4,
        // thus 1 000.000. With keep 0 it turns 0.5 into 1.
        d.digits[0] = '1';
        d.count = 1;
        d.exponent += 1;
      } else {
        d.digits[i] += 1;
        d.count = keep;
      }
    } else {
      d.count = keep;
    }
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.exponent = 0;
}

}  // namespace

std::string groupedNumberByPrintf(long double value, int decimals, int width) {
  // A sum past the extended range (byte counts near 1e4932) has no digits:
  // it is written as printf writes it, as the exports do, not as a zero.
  if (!std::isfinite(value)) {
    std::string text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
  }
  DecimalDigits d = toDecimalDigits(std::fabs(value));
  roundDigits(d, decimals);
  // Positions outside the kept digits read as 0: 0.005 is the digit 5 with exponent -2, so places
  // -2 and -1 give the zeros after the point.
  auto digitAt = [&d](int index) { return index >= 0 && index < d.count ? d.digits[index] : '0'; };

  std::string text;
  // Tested after rounding, so -511 bytes in kilobytes give 0 without a sign.
  if (value < 0 && d.count > 0) text += '-';
  if (d.exponent <= 0) {
    text += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) {
      if (i > 0 && (d.exponent - i) % 3 == 0) text += ' ';
      text += digitAt(i);
    }
  }
  if (decimals > 0) {
    text += '.';
    for (int place = 0; place < decimals; ++place) text += digitAt(d.exponent + place);
  }
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string groupedNumber(long double value, int decimals, int width) {
  NumberText text;
  if (exactGroupedText(value, decimals, width, text)) return std::string(text.view());
  return groupedNumberByPrintf(value, decimals, width);
}

void writeGroupedNumber(OutBuffer& out, long double value, int decimals, int width) {
  NumberText text;
  if (exactGroupedText(value, decimals, width, text)) {
    out.write(text.view());
  } else {
    out.write(groupedNumberByPrintf(value, decimals, width));
  }
}

std::string kbText(long double bytes, int32_t kb) {
  return groupedNumber(bytes / static_cast<long double>(kb), 0, 10);
}

void writeKbText(OutBuffer& out, long double bytes, int32_t kb) {
  writeGroupedNumber(out, bytes / static_cast<long double>(kb), 0, 10);
}

void writeWholeGrouped(OutBuffer& out, int64_t bytes, int width) {
  NumberText text;
  // A negative count must not reach the cast, which would make it a huge positive number.
  if (bytes >= 0 && exactGroupedShifted(static_cast<uint64_t>(bytes), 0, 0, width, text)) {
    out.write(text.view());
  } else {
    writeGroupedNumber(out, static_cast<long double>(bytes), 0, width);
  }
}

void writeWholeKbText(OutBuffer& out, int64_t bytes, int32_t kb) {
  // bytes / kb is exact where kb is a power of two.
  const auto unit = static_cast<uint32_t>(kb);
  NumberText text;
  // kb 1024 becomes a shift by 10; kb 1000 takes the long double path. kb > 0 is needed too, as
  // the lowest int32_t also has a single bit once unsigned.
  if (bytes >= 0 && kb > 0 && std::has_single_bit(unit) &&
      exactGroupedShifted(static_cast<uint64_t>(bytes), std::countr_zero(unit), 0, 10, text)) {
    out.write(text.view());
  } else {
    writeKbText(out, static_cast<long double>(bytes), kb);
  }
}

std::string mbText(long double bytes, int32_t kb) {
  const long double k = kb;
  return groupedNumber(bytes / k / k, 3, 12);
}

long double percentOf(long double part, long double base) {
  if (base == 0) base = 1;
  return part / base * 100;
}

void writeFixed(OutBuffer& out, long double value, int decimals, int width) {
  NumberText text;
  if (exactFixedText(value, decimals, width, text)) {
    out.write(text.view());
  } else {
    out.printf("%*.*Lf", width, decimals, value);
  }
}

std::string dateTimeText(double dateTime) {
  const CivilDateTime t = decodeDateTime(dateTime);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.day, t.month, t.year);
  std::string result = text;
  // Fractions of a second do not count: 999 ms past midnight still gives the date alone.
  if (t.hour != 0 || t.minute != 0 || t.second != 0) {
    result += ' ';
    result += longTimeText(t.hour, t.minute, t.second);
  }
  return result;
}

std::string workingTimeText(double start, double now) {
  // Whole days drop out: 25 hours and 30 minutes show as 01:30:00.
  const CivilDateTime t = decodeDateTime(now - start);
  return longTimeText(t.hour, t.minute, t.second);
}

double megabytesScanned(double bytesScanned, int32_t kb) {
  // Two divisions in double avoid kb * kb, which overflows int32_t from 46341 on.
  return bytesScanned / kb / kb;
}

}  // namespace ornix
