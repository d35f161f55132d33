#include "report/export_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/date_time.h"

namespace ornix {

namespace {

constexpr long double kTwoTo64 = 18446744073709551616.0L;

void appendUnsigned(std::string& out, uint64_t value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

// The fewest fixed-notation digits that read back to `value`. A value below
// 2^-64 needs thousands of them; the small buffer covers every other one.
void appendShortestFixed(std::string& out, long double value) {
  char small[96];
  std::to_chars_result end = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed);
  if (end.ec == std::errc()) {
    out.append(small, end.ptr);
    return;
  }
  // The smallest 80-bit subnormal is near 4e-4951, so its text has about 4,950 places after the
  // point.
  std::vector<char> large(20000);
  end = std::to_chars(large.data(), large.data() + large.size(), value, std::chars_format::fixed);
  out.append(large.data(), end.ptr);
}

// The length of the valid UTF-8 sequence at text[i], or 0 when the byte
// there does not begin one: no overlong forms, no surrogates, nothing
// beyond U+10FFFF (the rules of a strict decoder).
size_t utf8SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const auto inRange = [&](size_t k, unsigned lo, unsigned hi) {
    // The size test comes first, so a sequence cut short by the end of the text is refused, not
    // read past.
    return k < text.size() && byte(k) >= lo && byte(k) <= hi;
  };
  const unsigned lead = byte(i);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return inRange(i + 1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // E0 A0 80 is U+0800, the first code point to need three bytes; ED A0 would begin the
    // surrogates at U+D800.
    const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
    return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
    const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
    return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF) ? 4
                                                                                            : 0;
  }
  return 0;
}

// `value` must fit one byte, since %02x pads to two digits but does not cut a longer number.
void appendHexEscape(std::string& out, const char* prefix, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02x", prefix, value);
  out += text;
}

}  // namespace

bool isNumberText(long double value) { return std::isfinite(value); }

void appendAmount(std::string& out, long double value) {
  // NaN differs even from itself, so it has to leave before the trunc test below would take it for
  // a fraction.
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  if (value == 0) {
    out += '0';  // -0 too: no traffic has a sign
    return;
  }
  if (std::trunc(value) != value) {
    appendShortestFixed(out, value);
    return;
  }
  const long double magnitude = std::fabs(value);
  // Converting 2^64 or more to uint64_t is undefined, hence the strict bound; the sign is written
  // apart, so -500 becomes '-' and then 500.
  if (magnitude < kTwoTo64) {
    if (value < 0) out += '-';
    appendUnsigned(out, static_cast<uint64_t>(magnitude));
    return;
  }
  // Beyond 64 bits a whole long double is m * 2^e; printf writes its exact
  // digits (glibc and the C99 printf of mingw-w64 both do).
  char digits[5000];
  const int length = std::snprintf(digits, sizeof digits, "%.0Lf", value);
  out.append(digits, static_cast<size_t>(length));
}

void appendIsoDateTime(std::string& out, double dateTime) {
  const CivilDateTime t = decodeDateTime(dateTime);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  out += text;
  if (t.millisecond != 0) {
    std::snprintf(text, sizeof text, ".%03d", t.millisecond);
    out += text;
  }
}

void appendCsvText(std::string& out, std::string_view text) {
  bool quoted = false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ',' || c == '"' || byte < 0x20 || byte == 0x7F) {
      quoted = true;
      break;
    }
  }
  // A text that begins with an apostrophe takes one as well, so that
  // dropping the first apostrophe of a field that begins with one always
  // gives the text back ("'=1" and "=1" stay apart).
  const bool formula =
      !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                        text[0] == '\t' || text[0] == '\r' || text[0] == '\'');
  if (quoted) out += '"';
  if (formula) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quoted) out += '"';
}

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = utf8SequenceAt(text, i);
    if (length == 0) {
      // The byte is 0x80 or above here, so the escape lies in DC80 to DCFF. Valid text never
      // yields one, as encoded surrogates are refused too. Only one byte is skipped, and the next
      // is tried as a new start.
      appendHexEscape(out, "\\udc", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    const char c = text[i++];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          appendHexEscape(out, "\\u00", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace ornix
