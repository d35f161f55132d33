// fromChars: the reading of a long double from text, as std::from_chars
// does it for the C++ library that reads all of its 64-bit mantissa. The
// C++ library of the Windows build reads a long double as a double (0.1
// came out as 0.10000000000000000555, 1e309 as no number), so there it goes
// through the C library's strtold, which reads it whole.
#ifndef ORNIX_PLATFORM_NUMBER_CHARS_H_
#define ORNIX_PLATFORM_NUMBER_CHARS_H_

#include <charconv>

namespace ornix {

// std::from_chars(first, last, value, format) for `format` general or hex:
// no blank or "0x" taken before the number, a value out of range an error
// (std::errc::result_out_of_range) with `value` left as it was.
std::from_chars_result fromChars(const char* first, const char* last, long double& value,
                                 std::chars_format format = std::chars_format::general);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_NUMBER_CHARS_H_
