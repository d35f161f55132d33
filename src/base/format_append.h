// appendFormatV: vsnprintf straight onto the end of a std::string, the one
// formatting step under the report writer and the error log. It owns no
// state; the callers own the string and the literal format.
#ifndef ORNIX_BASE_FORMAT_APPEND_H_
#define ORNIX_BASE_FORMAT_APPEND_H_

#include <cstdarg>
#include <string>

namespace ornix {

// Appends the formatted text to `out`. `format` is a literal of the program.
void appendFormatV(std::string& out, const char* format, va_list args);

}  // namespace ornix

#endif  // ORNIX_BASE_FORMAT_APPEND_H_
