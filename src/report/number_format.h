// The number and date texts of both reports: kilobyte and megabyte figures
// with grouped thousands, percentages, dates and the working time. This unit
// owns the conversions only; it prints nothing and holds no state.
#ifndef ORNIX_REPORT_NUMBER_FORMAT_H_
#define ORNIX_REPORT_NUMBER_FORMAT_H_

#include <cstdint>
#include <string>

#include "base/out_buffer.h"

namespace ornix {

// `value` rounded to `decimals` (0..18) places, halves away from zero, on its
// 18 most significant decimal digits; a space before every group of three
// integer digits, a point before the decimals; padded on the left with spaces
// to `width` characters and never cut. Most values take an exact path
// without printf (number_text.h); the others take groupedNumberByPrintf.
std::string groupedNumber(long double value, int decimals, int width);

// groupedNumber by way of printf's 18 leading digits ("%.17Le") alone, the
// rule that defines it; for the tests that hold the exact path to it.
std::string groupedNumberByPrintf(long double value, int decimals, int width);

// Writes groupedNumber(value, decimals, width) to `out`, with no string in
// between on the exact path.
void writeGroupedNumber(OutBuffer& out, long double value, int decimals, int width);

// groupedNumber(bytes / kb, 0, 10): the "%10.0n" of the reports.
std::string kbText(long double bytes, int32_t kb);

// Writes kbText(bytes, kb) to `out`.
void writeKbText(OutBuffer& out, long double bytes, int32_t kb);

// The same two for a whole byte count (a site's sum), with the same texts:
// where kb is a power of two, from the integers alone.
void writeWholeGrouped(OutBuffer& out, int64_t bytes, int width);
void writeWholeKbText(OutBuffer& out, int64_t bytes, int32_t kb);

// groupedNumber((bytes / kb) / kb, 3, 12): the "%12.3n" of the reports.
std::string mbText(long double bytes, int32_t kb);

// (part / base) * 100, the division first; a zero base counts as 1.
long double percentOf(long double part, long double base);

// Writes what printf "%*.*Lf" makes of (width, decimals, value) to `out`
// (the "%6.2Lf" shares), without printf where exactFixedText can.
void writeFixed(OutBuffer& out, long double value, int decimals, int width);

// "dd.MM.yyyy", then a blank and the long time format when the time of day
// (to the second) is not midnight.
std::string dateTimeText(double dateTime);

// The time-of-day part of now - start in the long time format.
std::string workingTimeText(double start, double now);

// bytesScanned divided by kb twice, the figure the closing lines print "%g".
double megabytesScanned(double bytesScanned, int32_t kb);

}  // namespace ornix

#endif  // ORNIX_REPORT_NUMBER_FORMAT_H_
