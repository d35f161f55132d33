// Field reads for the dial and mail line formats: the few scanf-style
// patterns those lines are written for ("%d", "%ld", "%Lf", "%s"), done
// locale-free and without allocation on a view of the line. Owns no line
// format; the readers say where to read.
#ifndef ORNIX_LOGS_SCAN_FIELDS_H_
#define ORNIX_LOGS_SCAN_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/whole_number.h"

namespace ornix {

// Drops leading white space (isAsciiSpace, what a scanf conversion skips
// in the C locale) from `text`.
void skipScanSpace(std::string_view& text);

// "%d" / "%ld": skips white space, then reads an optional sign and decimal
// digits into `value`.
ScanResult scanInt32(std::string_view& text, int32_t& value);
ScanResult scanInt64(std::string_view& text, int64_t& value);

// "%Lf": skips white space, then reads a floating number (decimal with an
// optional exponent, or hexadecimal after "0x") with an optional sign.
// Returns false, leaving `value` unchanged, when no finite number stands
// there (infinities and not-a-number count as no number).
bool scanLongDouble(std::string_view& text, long double& value);

// "%s": skips white space and returns the word up to the next white space
// (empty when the text holds none); `text` moves past it. The word points
// into the same bytes as `text`.
std::string_view scanWord(std::string_view& text);

// total += amount, unless the sum leaves the 32-bit range: then `total` is
// unchanged and the result is false.
inline bool addChecked(int32_t& total, int32_t amount) {
  int32_t sum = 0;
  if (__builtin_add_overflow(total, amount, &sum)) return false;
  total = sum;
  return true;
}

}  // namespace ornix

#endif  // ORNIX_LOGS_SCAN_FIELDS_H_
