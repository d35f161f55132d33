// Fuzz target: parseDateTime, the date-time text conversion of the command
// line, the settings file and the log readers, on the input as one text,
// against several current years (they place short years). Beside the
// sanitizers it checks the contract: a failed conversion leaves the result
// untouched; a converted value is finite, falls in the years 1 to 9999,
// and splits (decodeDateTime) into parts that encode to it again, bit for
// bit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/date_time.h"
#include "fuzz/fuzz_support.h"

namespace ornix {
namespace {

using fuzz_support::fail;

constexpr int kCurrentYears[] = {2026, 1999, 2000, 1, 9999};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view text) {
  const double first = encodeDate(1, 1, 1);
  const double afterLast = encodeDate(9999, 12, 31) + 1.0;
  for (const int currentYear : kCurrentYears) {
    // A value no conversion gives, to see that a failure leaves it.
    constexpr double kUntouched = -1e300;
    double value = kUntouched;
    if (!parseDateTime(text, currentYear, value)) {
      if (!sameBits(kUntouched, value)) fail("a failed conversion changed its result", text);
      continue;
    }
    if (!std::isfinite(value) || value < first || value >= afterLast) {
      fail("a conversion gave a value outside the years 1 to 9999", text);
    }
    const CivilDateTime parts = decodeDateTime(value);
    if (!isValidDate(parts.year, parts.month, parts.day) || parts.hour < 0 || parts.hour > 23 ||
        parts.minute < 0 || parts.minute > 59 || parts.second < 0 || parts.second > 59 ||
        parts.millisecond < 0 || parts.millisecond > 999) {
      fail("a converted value splits into invalid parts", text);
    }
    const double again = encodeDateTime(parts.year, parts.month, parts.day, parts.hour,
                                        parts.minute, parts.second, parts.millisecond);
    if (!sameBits(value, again)) fail("a converted value does not survive its split", text);
  }
}

}  // namespace ornix
