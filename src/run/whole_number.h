// Whole-number texts as the settings file and the `days` word read them: an
// optional sign and decimal digits, or hexadecimal digits after "$" or
// "0x"/"0X". Owns the conversion only.
#ifndef ORNIX_RUN_WHOLE_NUMBER_H_
#define ORNIX_RUN_WHOLE_NUMBER_H_

#include <cstdint>
#include <string_view>

namespace ornix {

// Converts the whole of `text`. Returns false, leaving `value` untouched,
// for an empty or malformed text or one outside the 32-bit range.
bool parseWholeNumber(std::string_view text, int32_t& value);

}  // namespace ornix

#endif  // ORNIX_RUN_WHOLE_NUMBER_H_
