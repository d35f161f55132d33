#include "logs/http_line.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/ascii.h"
#include "base/text_words.h"
#include "base/whole_number.h"
#include "logs/byte_scan.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {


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

constexpr uint64_t kOnes = 0x0101010101010101ULL;

// The digits that start the text [p, end), counted up to 8, from one word:
// each byte that is no digit gets its high bit (no carry crosses a byte).
size_t leadingDigits(const char* p, const char* end) {
  const size_t available = static_cast<size_t>(end - p);
  if (available == 0) return 0;
  const uint64_t word = available >= 8 ? loadWord(p) : loadPartialWord(p, available);
  const uint64_t low7 = word & (kOnes * 0x7f);
  const uint64_t other = (word | (low7 + kOnes * 0x46) | ~(low7 + kOnes * 0x50)) & (kOnes * 0x80);
  return other == 0 ? 8 : static_cast<size_t>(std::countr_zero(other)) / 8;
}

// The value of the 1 to 7 digits at p: moved to the top of a word (the
// bytes below read as leading zeros), then pairs, fours and eights summed.
uint64_t digitsValue(const char* p, size_t count) {
  uint64_t value = (loadPartialWord(p, count) - kOnes * '0') << (8 * (8 - count));
  value = value * 10 + (value >> 8);
  return (((value & 0x000000ff000000ffULL) * 0x000f424000000064ULL) +
          (((value >> 16) & 0x000000ff000000ffULL) * 0x0000271000000001ULL)) >>
         32;
}

// "%LG" at p: white space, then the longest number strtold would take.
// `whole` gets the amount as a whole number when it is one within 64 bits;
// otherwise `isWhole` becomes false.
bool readAmount(const char* p, const char* end, long double& value, int64_t& whole64,
                bool& isWhole) {
  while (p < end && isAsciiSpace(*p)) ++p;
  // A plain run of up to 19 digits is exact in a uint64 and in a long
  // double alike: the common case needs no strtold. Up to seven digits are
  // read as one word.
  const char* d = p;
  uint64_t whole = 0;
  const size_t count = leadingDigits(p, end);
  if (count < 8) {
    whole = count == 0 ? 0 : digitsValue(p, count);
    d = p + count;
  } else {
    while (d < end && isAsciiDigit(*d) && d - p < 19) {
      whole = whole * 10 + static_cast<uint64_t>(*d++ - '0');
    }
  }
  if (d > p) {
    const bool continues = d < end && (isAsciiDigit(*d) || *d == '.' || *d == 'e' || *d == 'E' ||
                                       ((*d == 'x' || *d == 'X') && d - p == 1 && *p == '0'));
    if (!continues) {
      setExtended(value, whole);
      if (whole <= static_cast<uint64_t>(INT64_MAX)) {
        whole64 = static_cast<int64_t>(whole);
      } else {
        isWhole = false;
      }
      return true;
    }
  }
  // strtold takes nothing that does not start, after a sign, with a digit,
  // a "." or the "inf" or "nan" of its words: a "-" for no bytes, as many
  // lines carry, is refused here.
  const char* first = p < end && (*p == '+' || *p == '-') ? p + 1 : p;
  if (first == end) return false;
  const char letter = foldAscii(*first);
  if (!isAsciiDigit(*first) && *first != '.' && letter != 'i' && letter != 'n') return false;
  if (!readAmountSlow(p, end, value)) return false;
  // Signs, exponents, hex: whole all the same when the value is.
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (value > -kLimit && value < kLimit && static_cast<long double>(static_cast<int64_t>(value)) == value) {
    whole64 = static_cast<int64_t>(value);
  } else {
    isWhole = false;
  }
  return true;
}

struct Request {
  bool post = false;                    // the line holds "\"POST"
  size_t get = std::string_view::npos;  // where its first "GET" starts
};

// The line holds "\"POST" or not, and where its first "GET" is. Both are
// found by their first two bytes ("\"P", "GE"), which in most lines occur
// once ("GE") or never ("\"P"), so the search seldom stops to look. It runs
// before the timestamp's separators are blanked (wide loads over bytes just
// stored one by one would wait for the stores), so a word that covers one of
// them is none.
Request findRequest(std::string_view line, const SeparatorPlaces& separators) {
  Request request;
  const char* const s = line.data();
  const size_t n = line.size();
  const auto startsWith = [&](size_t at, std::string_view word) {
    return n - at >= word.size() && std::memcmp(s + at, word.data(), word.size()) == 0 &&
           !separators.within(at, at + word.size());
  };
  const auto match = [](const char* p) {
    const Bytes16 here = loadBytes16(p), next = loadBytes16(p + 1);
    return ((here == '"') & (next == 'P')) | ((here == 'G') & (next == 'E'));
  };
  forEachHit<1>(line, 0, match, [&](size_t at) {
    if (s[at] == '"') {
      request.post = startsWith(at, "\"POST");
    } else if (request.get == std::string_view::npos && startsWith(at, "GET")) {
      request.get = at;
    }
    return !request.post;
  });
  return request;
}

// The end of the site that starts at `from`: a blank, the end of the line,
// or just after the slashLimit-th '/'.
size_t siteEnd(std::string_view line, size_t from, int64_t slashLimit) {
  if (slashLimit <= 0) return from;
  size_t to = line.size();
  int64_t slashes = 0;
  const auto match = [](const char* p) {
    const Bytes16 b = loadBytes16(p);
    return (b == ' ') | (b == '/');
  };
  forEachHit(line, from, match, [&](size_t at) {
    if (line[at] == ' ') {
      to = at;
      return false;
    }
    if (++slashes < slashLimit) return true;
    to = at + 1;
    return false;
  });
  return to;
}

}  // namespace

HttpLineResult httpline(LogEntry& entry, int32_t urlLevel, int currentYear, SiteField siteField) {
  char* const s = entry.line.data();
  const size_t n = entry.line.size();
  if (n == 0) return HttpLineResult::kNoBracket;
  const void* open = std::memchr(s, '[', n);
  if (open == nullptr) return HttpLineResult::kNoBracket;
  const size_t i = static_cast<size_t>(static_cast<const char*>(open) - s);
  const std::string_view text(s, n);
  const SeparatorPlaces separators = separatorPlaces(entry.line, i);
  const Request request = findRequest(text, separators);
  blankSeparators(entry.line, separators, entry.blanked);

  size_t tokenStart = 0;
  while (tokenStart < n && isAsciiSpace(s[tokenStart])) ++tokenStart;
  size_t t = n;
  const auto space = [](const char* p) {
    const Bytes16 b = loadBytes16(p);
    return (b == ' ') | ((b >= '\t') & (b <= '\r'));
  };
  forEachHit(text, tokenStart, space, [&t](size_t at) {
    t = at;
    return false;
  });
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

  if (!decodeBlankedTimestamp(entry.line, i, currentYear, entry)) return HttpLineResult::kBadData;

  // An HTTP line carries one amount, received or sent; with none it is 0.
  entry.amountsWhole = true;
  if (const char* lastBlank = findLastByte(s, n, ' ')) {
    readAmount(lastBlank, s + n, request.post ? entry.sent : entry.received,
               request.post ? entry.whole.sent : entry.whole.received, entry.amountsWhole);
  }
  if (request.post) return HttpLineResult::kOk;  // a POST line leaves the site alone

  if (request.get != std::string_view::npos && siteField == SiteField::kRead) {
    const size_t from = request.get + 4 < n ? request.get + 4 : n;
    const size_t to = siteEnd(text, from, int64_t{urlLevel} + 2);
    entry.site.assign(std::string_view(s + from, to - from));
    entry.siteSet = true;
  }
  return HttpLineResult::kOk;
}

}  // namespace ornix
