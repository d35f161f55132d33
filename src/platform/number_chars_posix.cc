/*
 * Forwards to the library's own long double std::from_chars, whose end pointer and error code pass
 * back unchanged.
 */
#include "platform/number_chars.h"

namespace ornix {

std::from_chars_result fromChars(const char* first, const char* last, long double& value,
                                 std::chars_format format) {
  return std::from_chars(first, last, value, format);
}

}  // namespace ornix
