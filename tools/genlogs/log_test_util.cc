/*
 * Cuts generated text into lines and turns a log timestamp into seconds since 1970, so that a test
 * can compare what was written with what was meant. The functions share no state; the lines
 * returned are views into the caller's text, which must outlive them.
 */
#include "genlogs/log_test_util.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace ornix::genlogs::testing {

std::vector<std::string_view> splitLines(std::string_view text, std::string_view eol, bool& tidy) {
  std::vector<std::string_view> lines;
  tidy = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The length test comes before substr, as end + 1 - eol.size() would wrap for a bare line feed
    // at the start when `eol` is CR-LF.
    if (end == std::string_view::npos || end + 1 < eol.size() ||
        text.substr(end + 1 - eol.size(), eol.size()) != eol) {
      tidy = false;
    }
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end + 1 - std::min(eol.size(), end + 1)));
    text.remove_prefix(end + 1);
  }
  return lines;
}

int64_t stampSeconds(std::string_view stamp) {
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (stamp.size() < 21 || stamp[0] != '[' || stamp[3] != '/' || stamp[7] != '/' ||
      stamp[12] != ':' || stamp[15] != ':' || stamp[18] != ':') {
    return -1;
  }
  const size_t month = kMonths.find(stamp.substr(4, 3));
  // A match that straddles two names is refused: "anF" is found at 1, while "Mar" at 6 gives month
  // 2.
  if (month == std::string_view::npos || month % 3 != 0) return -1;
  std::tm tm{};
  try {
    tm.tm_mday = std::stoi(std::string(stamp.substr(1, 2)));
    tm.tm_year = std::stoi(std::string(stamp.substr(8, 4))) - 1900;
    tm.tm_hour = std::stoi(std::string(stamp.substr(13, 2)));
    tm.tm_min = std::stoi(std::string(stamp.substr(16, 2)));
    tm.tm_sec = std::stoi(std::string(stamp.substr(19, 2)));
  } catch (...) {
    return -1;
  }
  tm.tm_mon = static_cast<int>(month / 3);
  if (tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59) {
    return -1;
  }
  // timegm rewrites its argument, so the requested day and month are kept for the comparison.
  const std::tm asked = tm;
  const std::time_t seconds = timegm(&tm);
  // timegm moves an impossible date on ("31/Nov" becomes 1 December).
  if (tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon) return -1;
  return static_cast<int64_t>(seconds);
}

}  // namespace ornix::genlogs::testing
