// Fuzz target: the HTTP line parser (httpline) and the timestamp decoder
// under it, on each line piece of the input, with one LogEntry for the whole
// input as a scan keeps it (so the decoder's date cache carries from line to
// line). Beside the sanitizers it checks what the two promise: a timestamp
// that converts gives the time parseDateTime gives for its parts, bit for
// bit, and a byte count is never infinite or not-a-number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "fuzz/fuzz_support.h"
#include "logs/http_line.h"
#include "logs/timestamp.h"
#include "stats/log_entry.h"

namespace ornix {
namespace {

using fuzz_support::fail;
using fuzz_support::kCurrentYear;

// urlLevel as the settings file may give it: any 32-bit value.
constexpr int32_t kUrlLevels[] = {1, 0, 3, -7, INT32_MAX, INT32_MIN};

// decodeTimestamp's promise for a stamp that converted.
void checkTime(const LogEntry& entry, std::string_view line) {
  char text[96];
  std::snprintf(text, sizeof text, "%d.%d.%d %d:%d:%d", entry.day, entry.month, entry.year,
                entry.hour, entry.minute, entry.second);
  double expected = 0;
  if (!parseDateTime(text, kCurrentYear, expected)) fail("a stamp converted that should not", line);
  if (std::memcmp(&expected, &entry.time, sizeof expected) != 0) {
    fail("a stamp converted to another time than its parts give", line);
  }
}

void checkAmounts(const LogEntry& entry, std::string_view line) {
  if (!std::isfinite(entry.received) || !std::isfinite(entry.sent)) {
    fail("a byte count is not finite", line);
  }
}

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view bytes) {
  LogEntry entry;
  size_t lineIndex = 0;
  forEachPiece(bytes, [&](std::span<char> piece) {
    const std::string original(piece.begin(), piece.end());
    // The HTTP reader: the stamp at the first "[".
    entry.clearAmounts();
    entry.line = piece;
    const int32_t urlLevel = kUrlLevels[lineIndex++ % std::size(kUrlLevels)];
    if (httpline(entry, urlLevel, kCurrentYear) == HttpLineResult::kOk) {
      checkTime(entry, original);
      checkAmounts(entry, original);
    }
    // The dial and mail readers: the stamp at the last "[", on the line as
    // the file has it.
    std::vector<char> again(original.begin(), original.end());
    const size_t last = original.rfind('[');
    if (last != std::string_view::npos && decodeTimestamp(again, last, kCurrentYear, entry)) {
      checkTime(entry, original);
    }
    if (decodeTimestamp(again, again.size(), kCurrentYear, entry)) {
      fail("a stamp past the line converted", original);
    }
  });
}

}  // namespace ornix
