#include "logs/http_lines.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "base/ascii.h"
#include "logs/http_scan.h"
#include "logs/line_reader.h"

namespace ornix {

HttpLines::HttpLines(const ScanSettings& settings, StatsStore& store, RunTotals& totals,
                     ErrorLog& errors)
    : period_(settings.period),
      urlLevel_(settings.urlLevel),
      currentYear_(settings.currentYear),
      collectSites_(settings.url),
      ipFilter_(settings.ip.view()),
      loginFilter_(settings.login.view()),
      filtersIp_(isActiveFilter(settings.ip.view())),
      filtersLogin_(isActiveFilter(settings.login.view())),
      store_(store),
      totals_(totals),
      errors_(errors),
      series_(store.seriesBucketSize()) {}

bool HttpLines::line(LogEntry& entry) {
  const HttpLineResult result = getrectavrin(entry, urlLevel_, currentYear_,
                                             collectSites_ ? SiteField::kRead : SiteField::kSkip);
  if (result == HttpLineResult::kNoBracket) return true;
  if (result == HttpLineResult::kBadData) return false;
  if (!period_.contains(entry.time)) return true;
  addToTotals(entry);
  if (series_) countRunSeries(entry);
  // A filter passes every value when it is not active; otherwise the value
  // must match it without regard to ASCII case, as the store matches keys
  // (words are lowered, the log keeps its case: login=Anna must find Anna).
  if ((filtersIp_ && !equalsIgnoringCase(entry.clientAddress.view(), ipFilter_)) ||
      (filtersLogin_ && !equalsIgnoringCase(entry.loginName.view(), loginFilter_))) {
    return true;
  }
  if (collectSites_ && entry.siteSet) store_.prefetchSite(entry.site.view());
  try {
    const StatsStore::LineRecords ids = store_.newrecs(
        entry.clientAddress.view(), entry.loginName.view(), entry, collectSites_, errors_);
    if (series_) store_.addTraffic(ids.computer, ids.user, seriesBucket_, seriesBytes_);
  } catch (const std::exception&) {
    // Any failure while counting a line is reported as bad data for it.
    return false;
  }
  return true;
}

void HttpLines::reportBadLine(const std::string& name, const LogEntry& entry, ErrorLog& errors) {
  char text[LineReader::kMaxPiece + 1];
  const size_t length = std::min(entry.line.size(), sizeof text - 1);
  std::memcpy(text, entry.line.data(), length);
  entry.blanked.restore(text, length);
  text[length] = '\0';
  errors.printf("bad data in %s:%s\n", name.c_str(), text);
}

void HttpLines::addToTotals(const LogEntry& entry) {
  int64_t received = 0;
  int64_t sent = 0;
  if (!sums80_ && entry.amountsWhole &&
      !__builtin_add_overflow(whole_.received, entry.whole.received, &received) &&
      !__builtin_add_overflow(whole_.sent, entry.whole.sent, &sent)) {
    // A negative amount can take a running sum past 64 bits in one order and
    // not in another: no merge adds it.
    if (limit_ != nullptr && (entry.whole.received | entry.whole.sent) < 0) limitMerges();
    whole_.received = received;
    whole_.sent = sent;
    return;
  }
  if (limit_ != nullptr) limitMerges();
  if (!sums80_) {
    finish();
    sums80_ = true;
  }
  // Adding a zero leaves a total as it is: a total starts at +0, and a sum
  // is -0 only when both terms are.
  if (!isZeroAmount(entry.received)) totals_.totalReceived += entry.received;
  if (!isZeroAmount(entry.sent)) totals_.totalSent += entry.sent;
}

void HttpLines::countRunSeries(const LogEntry& entry) {
  seriesBucket_ = bucketOf(entry.time, *series_);
  // The bytes the tables sum as received, where they are whole; a bar has
  // no room below 0, and one beyond 64 bits is held at the limit.
  if (entry.amountsWhole) {
    seriesBytes_ = std::max<int64_t>(entry.whole.received, 0);
  } else {
    constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
    const long double received = entry.received;
    seriesBytes_ = !(received > 0)       ? 0
                   : received >= kLimit ? INT64_MAX
                                        : static_cast<int64_t>(received);
  }
  store_.addRunTraffic(seriesBucket_, seriesBytes_);
}

void HttpLines::limitMerges() {
  limit_->limitTo(std::max(chunk_, 1));
  limit_ = nullptr;  // once is enough
}

bool HttpLines::wholeSums(WholeSums& sums) const {
  sums = whole_;
  return !sums80_;
}

bool HttpLines::addWholeSums(const WholeSums& sums) {
  WholeSums total;
  if (sums80_ || __builtin_add_overflow(whole_.received, sums.received, &total.received) ||
      __builtin_add_overflow(whole_.sent, sums.sent, &total.sent)) {
    return false;
  }
  whole_ = total;
  return true;
}

void HttpLines::finish() {
  if (sums80_) return;
  totals_.totalReceived += static_cast<long double>(whole_.received);
  totals_.totalSent += static_cast<long double>(whole_.sent);
}

}  // namespace ornix
