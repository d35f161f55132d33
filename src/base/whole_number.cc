/*
 * Turns a whole text into a 32-bit number: what follows the optional sign selects parseHex or
 * readDecimal, and the result is stored only on success.
 */
#include "base/whole_number.h"

namespace ornix {

namespace {

int hexDigitValue(char c) {
  if (isAsciiDigit(c)) return c - '0';
  const char folded = foldAscii(c);
  return folded >= 'a' && folded <= 'f' ? folded - 'a' + 10 : -1;
}

bool parseHex(std::string_view digits, bool negative, int32_t& value) {
  if (digits.empty()) return false;
  int64_t magnitude = 0;
  for (char c : digits) {
    const int digit = hexDigitValue(c);
    if (digit < 0) return false;
    magnitude = magnitude * 16 + digit;
    // Stopping at the first excess keeps the 64-bit product from overflowing, however many digits
    // follow. 2^31 itself passes here because "-$80000000" is INT32_MIN; without the minus the
    // range check below refuses it.
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return false;
  value = static_cast<int32_t>(result);
  return true;
}

}  // namespace

bool parseWholeNumber(std::string_view text, int32_t& value) {
  std::string_view digits = text;
  const bool signed_ = !digits.empty() && (digits[0] == '+' || digits[0] == '-');
  if (signed_) digits.remove_prefix(1);
  if (!digits.empty() && digits[0] == '$') {
    return parseHex(digits.substr(1), text[0] == '-', value);
  }
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    return parseHex(digits.substr(2), text[0] == '-', value);
  }
  // A second sign is no number ("++1"): readDecimal would take one.
  if (!digits.empty() && !isAsciiDigit(digits[0])) return false;
  std::string_view rest = text;
  int32_t read = 0;
  // readDecimal stops at the first character that is no digit, so "1k" leaves "k" and is refused.
  if (readDecimal(rest, read) != ScanResult::kRead || !rest.empty()) return false;
  value = read;
  return true;
}

}  // namespace ornix
