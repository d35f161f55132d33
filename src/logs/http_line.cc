#include "logs/http_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "logs/timestamp.h"

namespace ornix {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The general case of a byte count: signs, fractions, exponents, hex, over
// 19 digits. strtold needs a terminated text; the program never changes
// LC_NUMERIC, so it reads with the C locale's "." like the rest.
[[gnu::noinline]] bool readAmountSlow(const char* p, const char* end, long double& value) {
  char text[2048];  // a line piece is at most 1999 characters
  size_t length = static_cast<size_t>(end - p);
  if (length >= sizeof text) length = sizeof text - 1;
  std::memcpy(text, p, length);
  text[length] = '\0';
  char* stop = nullptr;
  const long double read = std::strtold(text, &stop);
  if (stop == text || !std::isfinite(read)) return false;
  value = read;
  return true;
}

// "%LG" at p: white space, then the longest number strtold would take.
bool readAmount(const char* p, const char* end, long double& value) {
  while (p < end && isSpace(*p)) ++p;
  // A plain run of up to 19 digits is exact in a uint64 and in a long
  // double alike: the common case needs no strtold.
  const char* d = p;
  uint64_t whole = 0;
  while (d < end && isDigit(*d) && d - p < 19) {
    whole = whole * 10 + static_cast<uint64_t>(*d++ - '0');
  }
  if (d > p) {
    const bool continues = d < end && (isDigit(*d) || *d == '.' || *d == 'e' || *d == 'E' ||
                                       ((*d == 'x' || *d == 'X') && d - p == 1 && *p == '0'));
    if (!continues) {
      value = static_cast<long double>(whole);
      return true;
    }
  }
  if (p == end) return false;
  return readAmountSlow(p, end, value);
}

// The first occurrence of `word` in the line: memchr finds its first
// character, a compare of fixed size (inlined) the rest.
template <size_t N>
size_t findWord(const char* s, size_t n, const char (&word)[N]) {
  constexpr size_t kLength = N - 1;
  const char* p = s;
  const char* const last = s + n;
  while (static_cast<size_t>(last - p) >= kLength) {
    const void* hit = std::memchr(p, word[0], static_cast<size_t>(last - p) - kLength + 1);
    if (hit == nullptr) break;
    p = static_cast<const char*>(hit);
    if (std::memcmp(p, word, kLength) == 0) return static_cast<size_t>(p - s);
    ++p;
  }
  return std::string_view::npos;
}

}  // namespace

HttpLineResult httpline(LogEntry& entry, int32_t urlLevel, int currentYear) {
  char* const s = entry.line.data();
  const size_t n = entry.line.size();
  if (n == 0) return HttpLineResult::kNoBracket;
  const void* open = std::memchr(s, '[', n);
  if (open == nullptr) return HttpLineResult::kNoBracket;
  const size_t i = static_cast<size_t>(static_cast<const char*>(open) - s);
  blankSeparators(entry.line, i);

  size_t t = 0;
  while (t < n && isSpace(s[t])) ++t;
  const size_t tokenStart = t;
  while (t < n && !isSpace(s[t])) ++t;
  const size_t tokenLength = t - tokenStart;
  entry.clientAddress.assign(std::string_view(s + tokenStart, tokenLength));

  // The login column starts after the blank that ends the second column;
  // it is looked for from the whole first token, however much was kept.
  size_t j = tokenLength + 1;
  while (j < i && s[j] != ' ') ++j;
  if (j < n && s[j] == ' ') ++j;
  if (j + 2 <= i) {
    entry.loginName.assign(std::string_view(s + j, i - 1 - j));
  } else {
    entry.loginName.clear();
  }

  if (!decodeTimestamp(entry.line, i, currentYear, entry)) return HttpLineResult::kBadData;

  const size_t lastBlank = std::string_view(s, n).rfind(' ');
  const bool post = findWord(s, n, "\"POST") != std::string_view::npos;
  if (lastBlank != std::string_view::npos) {
    readAmount(s + lastBlank, s + n, post ? entry.sent : entry.received);
  }
  if (post) return HttpLineResult::kOk;  // a POST line leaves the site alone

  const size_t get = findWord(s, n, "GET");
  if (get != std::string_view::npos) {
    const size_t from = get + 4 < n ? get + 4 : n;
    const int64_t slashLimit = int64_t{urlLevel} + 2;
    int64_t slashes = 0;
    size_t to = from;
    if (slashLimit > 0) {
      while (to < n) {
        const char c = s[to];
        if (c == ' ') break;
        ++to;
        if (c == '/' && ++slashes == slashLimit) break;
      }
    }
    entry.site.assign(std::string_view(s + from, to - from));
    entry.siteSet = true;
  }
  return HttpLineResult::kOk;
}

}  // namespace ornix
