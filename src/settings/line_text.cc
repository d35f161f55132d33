/*
 * Cuts text into trimmed views over the caller's characters, which must outlive them.
 */
#include "settings/line_text.h"

namespace ornix {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string_view takeLine(std::string_view& text) {
  const std::size_t newline = text.find('\n');
  const std::string_view line = text.substr(0, newline);
  // Without the npos case, npos + 1 would wrap to 0 and a caller's loop would never end.
  text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  return trimBlanks(line);
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace ornix
