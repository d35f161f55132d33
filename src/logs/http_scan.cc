#include "logs/http_scan.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "logs/line_reader.h"
#include "logs/log_scan.h"

namespace ornix {

namespace {

// A filter passes every value when it is not active; otherwise the value
// must match it without regard to ASCII case, as the store matches keys
// (words are lowered, the log keeps its case: login=Anna must find Anna).
class Filter {
 public:
  explicit Filter(std::string_view text) : text_(text), all_(!isActiveFilter(text)) {}
  bool passes(std::string_view value) const { return all_ || equalsIgnoringCase(value, text_); }

 private:
  std::string_view text_;
  bool all_;
};

// The HTTP reader as the skeleton's line handler.
class HttpLines {
 public:
  HttpLines(const ScanSettings& settings, StatsStore& store, RunTotals& totals, ErrorLog& errors)
      : period_(settings.period),
        urlLevel_(settings.urlLevel),
        currentYear_(settings.currentYear),
        collectSites_(settings.url),
        ipFilter_(settings.ip.view()),
        loginFilter_(settings.login.view()),
        store_(store),
        totals_(totals),
        errors_(errors) {}

  void opened() {}

  bool line(LogEntry& entry) {
    const HttpLineResult result = getrectavrin(entry, urlLevel_, currentYear_);
    if (result == HttpLineResult::kNoBracket) return true;
    if (result == HttpLineResult::kBadData) return false;
    if (!period_.contains(entry.time)) return true;
    addToTotals(entry);
    if (!ipFilter_.passes(entry.clientAddress.view()) ||
        !loginFilter_.passes(entry.loginName.view())) {
      return true;
    }
    try {
      store_.newrec(entry.clientAddress.view(), ClientList::kComputers, entry, collectSites_,
                    errors_);
      store_.newrec(entry.loginName.view(), ClientList::kUsers, entry, collectSites_, errors_);
    } catch (const std::exception&) {
      // Any failure while counting a line is reported as bad data for it.
      return false;
    }
    return true;
  }

  // The totals summed as integers go into the run's 80-bit totals; call once
  // the log is read.
  void finish() {
    if (sums80_) return;
    totals_.totalReceived += static_cast<long double>(wholeReceived_);
    totals_.totalSent += static_cast<long double>(wholeSent_);
  }

  // Out of line: bad lines are rare, and the loop stays small without this.
  // The line is printed as the log has it (the separators the parser blanked
  // put back), and as a C string: it ends at a NUL byte.
  [[gnu::noinline]] static void reportBadLine(const std::string& name, const LogEntry& entry,
                                              ErrorLog& errors) {
    char text[LineReader::kMaxPiece + 1];
    const size_t length = std::min(entry.line.size(), sizeof text - 1);
    std::memcpy(text, entry.line.data(), length);
    entry.blanked.restore(text, length);
    text[length] = '\0';
    errors.printf("bad data in %s:%s\n", name.c_str(), text);
  }

 private:
  const Period period_;
  const int32_t urlLevel_;
  const int currentYear_;
  const bool collectSites_;
  const Filter ipFilter_;
  const Filter loginFilter_;
  // The run's HTTP totals, summed as the store sums a record (StoreLink):
  // exactly in 64 bits while every amount is whole and the sums stay in
  // range, from then on in 80 bits, which start from those exact sums.
  void addToTotals(const LogEntry& entry) {
    int64_t received = 0;
    int64_t sent = 0;
    if (!sums80_ && entry.amountsWhole &&
        !__builtin_add_overflow(wholeReceived_, entry.whole.received, &received) &&
        !__builtin_add_overflow(wholeSent_, entry.whole.sent, &sent)) {
      wholeReceived_ = received;
      wholeSent_ = sent;
      return;
    }
    if (!sums80_) {
      finish();
      sums80_ = true;
    }
    // Adding a zero leaves a total as it is: a total starts at +0, and a sum
    // is -0 only when both terms are.
    if (!isZeroAmount(entry.received)) totals_.totalReceived += entry.received;
    if (!isZeroAmount(entry.sent)) totals_.totalSent += entry.sent;
  }

  StatsStore& store_;
  RunTotals& totals_;
  ErrorLog& errors_;
  int64_t wholeReceived_ = 0;
  int64_t wholeSent_ = 0;
  bool sums80_ = false;
};

// The probes print the line number the reader before left.
constexpr ScanRules kHttpRules{StampLayout::kHttpLine, LineNumberReset::kAfterPositioning};

}  // namespace

HttpLineResult getrectavrin(LogEntry& entry, int32_t urlLevel, int currentYear) {
  entry.clearAmounts();
  return httpline(entry, urlLevel, currentYear);
}

LogRead scanHttpLog(LogSource& log, const ScanSettings& settings, LogEntry& entry,
                    StatsStore& store, RunTotals& totals, ErrorLog& errors) {
  HttpLines lines(settings, store, totals, errors);
  const LogRead read = scanLog(ScanContext{log, settings, entry, totals, errors}, kHttpRules, lines);
  lines.finish();
  return read;
}

}  // namespace ornix
