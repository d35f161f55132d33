/*
 * Reads numbers and words off the front of a view, which shrinks past what was taken. The number
 * reads work on a copy and move the caller's view only on success, so after a failure even the
 * leading white space is still there. A word read has no failure result: the view moves past white
 * space even when the word comes back empty.
 */
#include "logs/scan_fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/ascii.h"
#include "platform/number_chars.h"

namespace ornix {

namespace {

// Drops an optional sign; true when it was "-".
bool takeSign(std::string_view& text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
  const bool negative = text[0] == '-';
  text.remove_prefix(1);
  return negative;
}

template <typename T>
ScanResult scanInteger(std::string_view& text, T& value) {
  std::string_view rest = text;
  skipScanSpace(rest);
  const ScanResult result = readDecimal(rest, value);
  if (result == ScanResult::kRead) text = rest;
  return result;
}

}  // namespace

void skipScanSpace(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && isAsciiSpace(text[n])) ++n;
  text.remove_prefix(n);
}

ScanResult scanInt32(std::string_view& text, int32_t& value) { return scanInteger(text, value); }

ScanResult scanInt64(std::string_view& text, int64_t& value) { return scanInteger(text, value); }

bool scanLongDouble(std::string_view& text, long double& value) {
  std::string_view rest = text;
  skipScanSpace(rest);
  const bool negative = takeSign(rest);
  // from_chars takes a sign of its own, which scanf would not after one.
  auto signAt = [&rest](size_t i) { return i < rest.size() && (rest[i] == '-' || rest[i] == '+'); };
  if (signAt(0)) return false;
  const char* const end = rest.data() + rest.size();
  long double number = 0;
  // Starts out as a failure, so the decimal read below runs whenever the hexadecimal branch is not
  // taken.
  std::from_chars_result read{rest.data(), std::errc::invalid_argument};
  // The sign test at 2 keeps "0x-5" from reading as hexadecimal -5; it gives 0 and leaves "x-5".
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') && !signAt(2)) {
    read = fromChars(rest.data() + 2, end, number, std::chars_format::hex);
  }
  // Without hexadecimal digits after it, "0x" reads as the number 0.
  if (read.ec != std::errc{}) read = fromChars(rest.data(), end, number);
  if (read.ec != std::errc{} || !std::isfinite(number)) return false;
  value = negative ? -number : number;
  // The end pointer lies in the same bytes on both paths, so "0x1F 7" leaves " 7", prefix
  // included.
  text = rest.substr(static_cast<size_t>(read.ptr - rest.data()));
  return true;
}

std::string_view scanWord(std::string_view& text) {
  skipScanSpace(text);
  size_t length = 0;
  while (length < text.size() && !isAsciiSpace(text[length])) ++length;
  const std::string_view word = text.substr(0, length);
  text.remove_prefix(length);
  return word;
}

}  // namespace ornix
