/*
 * Reads a text in order as sign, base prefix and digits, and stores the result only after the last
 * range check.
 */
#include "run/whole_number.h"

namespace ornix {

namespace {

// Returns -1 for a character that is no digit in the base: 'a' counts 10, valid in base 16 only.
int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

bool parseWholeNumber(std::string_view text, int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A sign or prefix alone, such as "-" or "$", ends here.
  if (text.empty()) return false;
  int64_t magnitude = 0;
  for (char c : text) {
    const int digit = digitValue(c, base);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // 2147483648 must pass, since "-2147483648" is valid; stopping above it keeps long texts from
    // overflowing the 64-bit product.
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return false;
  value = static_cast<int32_t>(result);
  return true;
}

}  // namespace ornix
