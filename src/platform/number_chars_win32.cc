#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/number_chars.h"

namespace ornix {

std::from_chars_result fromChars(const char* first, const char* last, long double& value,
                                 std::chars_format format) {
  const bool hex = format == std::chars_format::hex;
  const std::from_chars_result none{first, std::errc::invalid_argument};
  // strtold would take blanks and a "+" first, and hex after a "0x" where
  // from_chars takes the "0" alone.
  if (first == last || *first == ' ' || (*first >= '\t' && *first <= '\r') || *first == '+') {
    return none;
  }
  if (!hex && last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    value = 0;
    return {first + 1, std::errc{}};
  }
  // from_chars reads "inf" and "nan" in hex as in general; strtold after a
  // "0x" would take the "0" alone.
  const char letter = static_cast<char>(*first | 0x20);
  const bool word = letter == 'i' || letter == 'n';
  std::string text = hex && !word ? "0x" : "";
  text.append(first, last);
  char* stop = nullptr;
  errno = 0;
  const long double read = std::strtold(text.c_str(), &stop);
  const std::ptrdiff_t taken =
      (stop - text.c_str()) -
      static_cast<std::ptrdiff_t>(text.size() - static_cast<size_t>(last - first));
  if (taken <= 0) return none;
  if (errno == ERANGE) return {first + taken, std::errc::result_out_of_range};
  value = read;
  return {first + taken, std::errc{}};
}

}  // namespace ornix
