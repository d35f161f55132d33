// The exact fast paths of the reports' number texts: the grouped figures of
// groupedNumber and the "%W.DLf" texts, written from the value's binary
// digits with integer arithmetic instead of printf. Owns those paths only;
// number_format.h takes them first and falls back on printf where they
// decline.
#ifndef ORNIX_REPORT_NUMBER_TEXT_H_
#define ORNIX_REPORT_NUMBER_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ornix {

// A number text of the fast paths, on the stack.
struct NumberText {
  static constexpr size_t kCapacity = 64;
  char data[kCapacity];
  size_t size = 0;

  std::string_view view() const { return {data, size}; }
};

// The text groupedNumber(value, decimals, width) gives (number_format.h),
// into `text`. False, with `text` undefined, where it cannot be sure without
// printf's 18 leading digits: a value of 2^63 or more, NaN or infinite; more
// than 9 decimals or a width above 40; a value that is not whole and has 18
// digits or more with its decimals; a value that lies closer to a rounding
// boundary than its 18 digits can tell apart, or on one with more than 18
// significant digits.
bool exactGroupedText(long double value, int decimals, int width, NumberText& text);

// exactGroupedText of whole / 2^shift, which is exact as a long double,
// from the integers alone: no 80-bit value, division or conversion (the
// detail pages write a byte count for each of their rows). False, as
// there, and for a `whole` of 2^63 or more or a shift outside 0..63.
bool exactGroupedShifted(uint64_t whole, int shift, int decimals, int width, NumberText& text);

// The text snprintf "%*.*Lf" gives for (width, decimals, value), into
// `text`. False where it cannot be sure: a value of 2^63 or more, NaN or
// infinite; more than 9 decimals or a width above 40; a value
// exactly halfway between two texts (printf's tie rule is the C library's).
bool exactFixedText(long double value, int decimals, int width, NumberText& text);

}  // namespace ornix

#endif  // ORNIX_REPORT_NUMBER_TEXT_H_
