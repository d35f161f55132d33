// Small text steps shared by the settings readers (INI files, the POP3
// account export): cutting a text into lines and trimming blanks. Owns no
// state and knows no file format; case folding is base/ascii.h's.
#ifndef ORNIX_SETTINGS_LINE_TEXT_H_
#define ORNIX_SETTINGS_LINE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace ornix {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Takes the first line off `text` (up to, not including, its "\n") and
// returns it trimmed as trimBlanks does. On the last line `text` becomes
// empty.
std::string_view takeLine(std::string_view& text);

// `text` without leading and trailing blanks, tabs and carriage returns (so
// CR-LF line ends need no care of their own).
std::string_view trimBlanks(std::string_view text);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_LINE_TEXT_H_
