#include "logs/http_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "logs/log_source.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

constexpr int kYear = 2026;

double at(int day, int hour) { return encodeDateTime(2002, 11, day, hour, 0, 0, 0); }

std::string httpLine(const char* client, const char* login, int day, int hour,
                     const std::string& request, const char* bytes, const char* eol = "\n") {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "[%02d/Nov/2002:%02d:00:00 +0100]", day, hour);
  return std::string(client) + " - " + login + " " + stamp + " \"" + request + " HTTP/1.0\" 200 " +
         bytes + eol;
}

// Scans of logs in memory, named PATH in messages, with the run's pieces.
class HttpScanTest : public ::testing::Test {
 protected:
  HttpScanTest() {
    settings_.scan.currentYear = kYear;
    settings_.scan.period.begin = at(5, 10);
    settings_.scan.period.end = at(5, 20);
  }

  void scan(const std::string& bytes) { scan(bytes, store_, totals_, errors_); }
  void scan(const std::string& bytes, StatsStore& store, RunTotals& totals, ErrorLog& errors) {
    MemoryLog log("PATH", bytes);
    scanHttpLog(log, settings_.scan, entry_, store, totals, errors);
    store.finishScans();  // as a run does once the logs are read
  }
  // A scan of the file at `path`.
  void scanFile(const std::string& path) {
    FileLog log(path);
    scanHttpLog(log, settings_.scan, entry_, store_, totals_, errors_);
    store_.finishScans();
  }

  std::vector<std::string> names(const std::deque<ClientStat>& records) const {
    std::vector<std::string> result;
    for (const ClientStat& r : records) result.push_back(r.name.str());
    return result;
  }

  RunSettings settings_;
  LogEntry entry_;
  StatsStore store_;
  RunTotals totals_;
  ErrorLog errors_;
};

// Lines of 5 Nov 2002 from 9:00 to 21:00; the period runs from 10:00 to
// 20:00, both included.
std::string periodLog(const char* eol) {
  return httpLine("10.0.0.1", "early", 5, 9, "GET http://a/", "1", eol) +
         httpLine("10.0.0.2", "anna", 5, 10, "GET http://a/", "10", eol) +
         httpLine("10.0.0.3", "bob", 5, 15, "POST http://b/", "200", eol) +
         httpLine("10.0.0.2", "anna", 5, 20, "GET http://c/", "3000", eol) +
         httpLine("10.0.0.4", "late", 5, 21, "GET http://a/", "40000", eol);
}

TEST_F(HttpScanTest, CountsThePeriodWithBothBoundsIncluded) {
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "crlf" : "lf");
    totals_ = RunTotals{};
    const std::string log = periodLog(eol);
    StatsStore store;
    scan(log, store, totals_, errors_);
    EXPECT_EQ(3010, totals_.totalReceived);
    EXPECT_EQ(200, totals_.totalSent);
    EXPECT_EQ(static_cast<double>(log.size()), totals_.bytesScanned);
    EXPECT_EQ(0, totals_.errorCount);
    EXPECT_EQ(5, entry_.lineNumber);
    EXPECT_TRUE(entry_.line.empty());
    EXPECT_EQ((std::vector<std::string>{"10.0.0.2", "10.0.0.3"}), names(store.computers()));
    EXPECT_EQ((std::vector<std::string>{"anna", "bob"}), names(store.users()));
    EXPECT_EQ(3010, store.users()[0].received);
    EXPECT_EQ(200, store.users()[1].sent);
  }
  EXPECT_EQ("", errors_.text());
}

// A filter passes the whole value, without regard to ASCII case (the words
// come lowered, the log keeps its case), and only after the totals.
TEST_F(HttpScanTest, FiltersPassWholeValuesAfterTheTotals) {
  struct Case {
    const char* ip;
    const char* login;
    std::vector<std::string> users;
  };
  const Case kCases[] = {
      {"*", "anna", {"anna"}},    {"", "", {"anna", "bob"}},
      {"10.0.0.3", "*", {"bob"}}, {"10.0.0.*", "", {}},  // no wildcards but the whole "*"
      {"", "Anna", {"anna"}},                            // case does not matter
      {"", "ANNA", {"anna"}},
      {"", "ann", {}},
      {"10.0.0.2", "bob", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.ip) + " / " + c.login);
    StatsStore store;
    RunTotals totals;
    settings_.scan.ip = c.ip;
    settings_.scan.login = c.login;
    scan(periodLog("\n"), store, totals, errors_);
    EXPECT_EQ(c.users, names(store.users()));
    EXPECT_EQ(c.users.size(), store.computers().size());
    EXPECT_EQ(3010, totals.totalReceived);
    EXPECT_EQ(200, totals.totalSent);
  }
}

// A bad line is copied to the error log as the log has it, so that it can
// be found there (the parser's blanks put back).
TEST_F(HttpScanTest, BadLinesGoToTheErrorLogAndLinesWithoutABracketAreSkipped) {
  const std::string bad =
      "10.0.0.9 - eve [5/Nov/2002:12:00:00 +0100] \"GET http://x/ HTTP/1.0\" 200 5";
  scan(httpLine("10.0.0.2", "anna", 5, 11, "GET http://a/", "10") + "no bracket here 200 99\n" +
       bad + "\r\n" + "\n" + httpLine("10.0.0.2", "anna", 5, 12, "GET http://a/", "20") +
       "10.0.0.9 - eve [05/nov/2002:12:00:00 +0100] \"GET http://x/ HTTP/1.0\" 200 7");
  EXPECT_EQ(30, totals_.totalReceived);
  EXPECT_EQ(2, totals_.errorCount);
  EXPECT_EQ(6, entry_.lineNumber);
  EXPECT_EQ(
      "bad data in PATH:10.0.0.9 - eve [5/Nov/2002:12:00:00 +0100] "
      "\"GET http://x/ HTTP/1.0\" 200 5\n\n"
      "bad data in PATH:10.0.0.9 - eve [05/nov/2002:12:00:00 +0100] "
      "\"GET http://x/ HTTP/1.0\" 200 7\n",
      errors_.text());
  EXPECT_EQ((std::vector<std::string>{"anna"}), names(store_.users()));
}

TEST_F(HttpScanTest, ALongLineIsReadInPieces) {
  // The first piece ends inside the target, so its last token is no number;
  // the rest has no "[" and is skipped.
  const std::string target = "GET http://srv/" + std::string(2100, 'x');
  scan(httpLine("10.0.0.2", "anna", 5, 11, target, "77") +
       httpLine("10.0.0.2", "anna", 5, 12, "GET http://a/", "5"));
  EXPECT_EQ(3, entry_.lineNumber);
  EXPECT_EQ(5, totals_.totalReceived);
  EXPECT_EQ(0, totals_.errorCount);
  ASSERT_EQ(1u, store_.users().size());
  EXPECT_EQ(5, store_.users()[0].received);
}

TEST_F(HttpScanTest, OpenErrorAndEmptyLog) {
  test_support::TempFolder dir;
  scanFile(dir.file("missing.log"));
  EXPECT_EQ(dir.file("missing.log") + " open error!\n", errors_.text());
  EXPECT_EQ(1, totals_.errorCount);  // counted, as the other logs' are

  ErrorLog quiet;
  settings_.scan.scanMode = ScanMode::kFast;
  scan("", store_, totals_, quiet);
  EXPECT_EQ("", quiet.text());
  EXPECT_EQ(0, totals_.bytesScanned);
  EXPECT_TRUE(store_.users().empty());
}

// A folder is no log: it does not open (it would yield no bytes).
TEST_F(HttpScanTest, AFolderIsAnOpenError) {
  test_support::TempFolder dir;
  std::filesystem::create_directory(dir.file("folder.log"));
  FileLog folder(dir.file("folder.log"));
  EXPECT_FALSE(scanHttpLog(folder, settings_.scan, entry_, store_, totals_, errors_).opened);
  EXPECT_EQ("Is a directory", folder.openFailure());
  EXPECT_EQ(dir.file("folder.log") + " open error!\n", errors_.text());
  EXPECT_EQ(1, totals_.errorCount);
}

// A log whose reads fail before the end it claims (a file cut while it is
// read): the scan ends at the first failed read instead of parsing the last
// line again and again.
TEST_F(HttpScanTest, AReadThatFailsEndsTheScan) {
  struct FailingLog final : LogSource {
    FailingLog() : LogSource("PATH") {}
    bool open() override { return true; }
    int64_t size() const override { return 1 << 20; }
    size_t readAt(int64_t offset, char* out, size_t count) override {
      const std::string line = httpLine("10.0.0.2", "anna", 5, 11, "GET http://a/", "10");
      return offset == 0 ? MemoryLog("", line).readAt(0, out, count) : 0;
    }
  } log;
  EXPECT_TRUE(scanHttpLog(log, settings_.scan, entry_, store_, totals_, errors_).opened);
  EXPECT_EQ(1, entry_.lineNumber);
  EXPECT_EQ(10, totals_.totalReceived);
  EXPECT_EQ(0, totals_.errorCount);
}

// A log the router writes on or a careless copy cuts while the scan reads
// it: the scan reads the file as it was when it was opened (lines appended
// later belong to the next run), or up to where it now ends.
TEST_F(HttpScanTest, ALogThatChangesWhileItIsReadEndsTheScanCleanly) {
  const std::string first = httpLine("10.0.0.2", "anna", 5, 11, "GET http://a/", "10");
  const std::string second = httpLine("10.0.0.2", "anna", 5, 12, "GET http://a/", "200");
  struct ChangingLog final : LogSource {
    ChangingLog(const std::string& path, std::function<void()> changeOnFirstRead)
        : LogSource(path), file(path), change(std::move(changeOnFirstRead)) {}
    bool open() override { return file.open(); }
    int64_t size() const override { return file.size(); }
    size_t readAt(int64_t offset, char* out, size_t count) override {
      if (change) std::exchange(change, nullptr)();  // once the size is known
      return file.readAt(offset, out, count);
    }
    FileLog file;
    std::function<void()> change;
  };
  struct Case {
    const char* name;
    std::string after;  // the file's bytes from the first read on
    int64_t lines;
    int64_t received;
    int64_t errorCount;
  };
  const std::vector<Case> cases = {
      {"grows", first + second + second, 2, 210, 0},
      {"shrinks to a line and a half", first + second.substr(0, 20), 2, 10, 1},
      {"is emptied", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder dir;
    const std::string path = dir.file("http.log");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs((first + second).c_str(), f);
    std::fclose(f);
    StatsStore store;
    RunTotals totals;
    ErrorLog errors;
    LogEntry entry;
    ChangingLog log(path, [&] {
      std::FILE* g = std::fopen(path.c_str(), "wb");
      std::fwrite(c.after.data(), 1, c.after.size(), g);
      std::fclose(g);
    });
    EXPECT_TRUE(scanHttpLog(log, settings_.scan, entry, store, totals, errors).opened);
    EXPECT_EQ(c.lines, entry.lineNumber);
    EXPECT_EQ(c.received, totals.totalReceived);
    EXPECT_EQ(c.errorCount, totals.errorCount);
  }
}

TEST_F(HttpScanTest, FastPositioningReadsOnlyThePeriod) {
  std::string log;
  for (int hour = 0; hour < 24; ++hour) {
    log += httpLine("10.0.0.2", "anna", 5, hour, "GET http://a/", "1");
  }
  settings_.scan.scanMode = ScanMode::kFast;
  settings_.scan.period.begin = at(5, 10) + 0.01;  // between line stamps
  settings_.scan.period.end = at(5, 20) + 0.01;
  scan(log);
  EXPECT_EQ(10, totals_.totalReceived);  // 11:00 .. 20:00
  EXPECT_LT(entry_.lineNumber, 24);
  EXPECT_GT(static_cast<double>(log.size()), totals_.bytesScanned);
  EXPECT_LT(0, totals_.bytesScanned);

  // All lines before the period: the search ends at the last line.
  RunTotals totals;
  settings_.scan.period.begin = at(6, 0);
  settings_.scan.period.end = at(7, 0);
  scan(log, store_, totals, errors_);
  EXPECT_EQ(0, totals.totalReceived);
  EXPECT_LE(entry_.lineNumber, 1);

  // A period that ends before it begins scans nothing, and adds nothing.
  RunTotals reversed;
  settings_.scan.period.begin = at(5, 20);
  settings_.scan.period.end = at(5, 5);
  scan(log, store_, reversed, errors_);
  EXPECT_EQ(0, reversed.bytesScanned);
  EXPECT_EQ("", errors_.text());
}

// With the lines in time order, fast positioning must find exactly the lines a
// full scan finds, also when a bound falls on a stamp that several lines share.
TEST_F(HttpScanTest, FastFindsTheLinesAFullScanFinds) {
  std::string log;
  for (int hour = 0; hour < 24; ++hour) {
    for (int copy = 0; copy < 1 + hour % 3; ++copy) {
      const std::string bytes = std::to_string(1 << (hour % 20));
      log += httpLine("10.0.0.2", "anna", 5, hour, "GET http://a/" + std::string(hour % 7, 'x'),
                      bytes.c_str());
    }
  }
  for (int first = 0; first <= 24; first += 3) {
    for (int last = first; last <= 24; last += 5) {
      for (const double shift : {0.0, 0.01}) {
        SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last) + " +" +
                     std::to_string(shift));
        settings_.scan.period.begin = at(5, first) + shift;
        settings_.scan.period.end = at(5, last) + shift;
        RunTotals full;
        RunTotals fast;
        settings_.scan.scanMode = ScanMode::kFull;
        scan(log, store_, full, errors_);
        settings_.scan.scanMode = ScanMode::kFast;
        scan(log, store_, fast, errors_);
        EXPECT_EQ(full.totalReceived, fast.totalReceived);
        EXPECT_GE(full.bytesScanned, fast.bytesScanned);
      }
    }
  }
  EXPECT_EQ("", errors_.text());
}

TEST_F(HttpScanTest, OnlyGetLinesFileSites) {
  for (const int32_t url : {0, 1}) {
    SCOPED_TRACE(url);
    StatsStore store;
    settings_.scan.url = url;
    scan(httpLine("10.0.0.2", "anna", 5, 11, "GET http://a/x", "10") +
             httpLine("10.0.0.2", "anna", 5, 12, "POST http://b/", "20") +
             httpLine("10.0.0.2", "anna", 5, 13, "HEAD http://c/", "30") +
             httpLine("10.0.0.2", "anna", 5, 14, "GET http://d/y/z", "40"),
         store, totals_, errors_);
    ASSERT_EQ(1u, store.users().size());
    std::vector<std::string> sites;
    for (const uint32_t site : store.users()[0].sites) {
      sites.push_back(std::string(store.siteText(site)));
    }
    const std::vector<std::string> expected =
        url == 1 ? std::vector<std::string>{"http://a/", "http://d/"} : std::vector<std::string>{};
    EXPECT_EQ(expected, sites);
  }
}

// The totals and records sum whole amounts as integers and switch to 80 bits
// at the first amount that is not one (or a sum that would leave 64 bits):
// the figures are those of an 80-bit sum of every amount in order, bit for
// bit. The reference below is that sum, as the program always made it.
TEST_F(HttpScanTest, WholeAndEightyBitSumsGiveTheSameFigures) {
  const std::vector<std::vector<const char*>> kCases = {
      {"1", "2", "3"},
      {"9007199254740993", "9007199254740993", "1"},  // past 2^53: exact only as integers or 80 bits
      {"9223372036854775807", "1", "2"},              // a sum beyond 2^63
      {"9223372036854775808", "5"},                   // 2^63: no 64-bit integer
      {"18446744073709551616", "18446744073709551616", "3"},  // 2^64
      {"-9223372036854775807", "-9223372036854775807", "7"},
      {"1.5", "2", "3"},
      {"2", "3", "0.25"},  // a fraction late
      {"-5", "3", "-0"},
      {"0x10", "1e3", "1E2"},
      {"inf", "nan", "-", "12"},  // no numbers: 0
      {"99999999999999999999999", "1"},
  };
  for (const auto& amounts : kCases) {
    SCOPED_TRACE(amounts[0]);
    std::string log;
    long double expected = 0;
    for (const char* amount : amounts) {
      for (const char* request : {"GET http://a/", "POST http://a/"}) {
        log += httpLine("10.0.0.2", "anna", 5, 12, request, amount);
      }
      char* stop = nullptr;
      const long double value = std::strtold(amount, &stop);
      if (stop != amount && std::isfinite(value) && value != 0) expected += value;
    }
    StatsStore store;
    RunTotals totals;
    ErrorLog errors;
    scan(log, store, totals, errors);
    EXPECT_EQ(0, std::memcmp(&expected, &totals.totalReceived, 10));
    EXPECT_EQ(0, std::memcmp(&expected, &totals.totalSent, 10));
    ASSERT_EQ(1u, store.users().size());
    EXPECT_EQ(0, std::memcmp(&expected, &store.users()[0].received, 10));
    EXPECT_EQ(0, std::memcmp(&expected, &store.users()[0].sent, 10));
    EXPECT_EQ(0, std::memcmp(&expected, &store.computers()[0].received, 10));
  }
}

// With series counted (the charts), each line of the period adds its
// received bytes to the run's series, and, past the filters, to those of its
// computer and its user, in the bucket of its own moment.
TEST_F(HttpScanTest, CountsTrafficSeriesPerRecord) {
  using Figures = std::vector<std::pair<int64_t, int64_t>>;
  const auto figures = [](const TrafficSeries* series) {
    Figures result;
    if (series == nullptr) return result;
    for (const TrafficBucket& b : series->buckets()) result.emplace_back(b.bucket, b.bytes);
    return result;
  };
  const std::string log =
      httpLine("10.0.0.1", "anna", 3, 23, "GET http://a/", "1000") +  // before the period
      httpLine("10.0.0.1", "anna", 4, 23, "GET http://a/", "100") +
      httpLine("10.0.0.1", "anna", 5, 0, "GET http://b/", "20") +  // past midnight
      httpLine("10.0.0.2", "bob", 5, 1, "GET http://a/", "7") +
      httpLine("10.0.0.2", "bob", 5, 1, "GET http://a/", "2.5") +  // cut to 2
      httpLine("10.0.0.2", "bob", 5, 1, "GET http://a/", "-9") +   // no bar below 0
      httpLine("10.0.0.2", "anna", 7, 10, "GET http://c/", "5");   // 6 Nov: no traffic
  settings_.scan.period.begin = at(4, 0);
  settings_.scan.period.end = at(7, 23);
  const int64_t nov4 = encodeDate(2002, 11, 4);
  for (const char* login : {"", "anna"}) {
    SCOPED_TRACE(login);
    settings_.scan.login = login;
    StatsStore store;
    RunTotals totals;
    store.countSeries(BucketSize::kDay);
    scan(log, store, totals, errors_);
    EXPECT_EQ((Figures{{nov4, 100}, {nov4 + 1, 29}, {nov4 + 3, 5}}), figures(&store.runSeries()));
    const std::deque<ClientStat>& users = store.users();
    const std::deque<ClientStat>& computers = store.computers();
    ASSERT_EQ(*login ? 1u : 2u, users.size());
    EXPECT_EQ((Figures{{nov4, 100}, {nov4 + 1, 20}, {nov4 + 3, 5}}), figures(store.seriesOf(users[0])));
    EXPECT_EQ((Figures{{nov4, 100}, {nov4 + 1, 20}}), figures(store.seriesOf(computers[0])));
    if (*login) {
      EXPECT_EQ((Figures{{nov4 + 3, 5}}), figures(store.seriesOf(computers[1])));
    } else {
      EXPECT_EQ((Figures{{nov4 + 1, 9}}), figures(store.seriesOf(users[1])));
      EXPECT_EQ((Figures{{nov4 + 1, 9}, {nov4 + 3, 5}}), figures(store.seriesOf(computers[1])));
    }
  }

  // Per hour, across midnight.
  settings_.scan.login = "";
  settings_.scan.period.begin = at(4, 23);
  settings_.scan.period.end = at(5, 1);
  StatsStore hours;
  RunTotals totals;
  hours.countSeries(BucketSize::kHour);
  scan(log, hours, totals, errors_);
  const int64_t hour = bucketOf(at(4, 23), BucketSize::kHour);
  EXPECT_EQ((Figures{{hour, 100}, {hour + 1, 20}}), figures(hours.seriesOf(hours.users()[0])));
  EXPECT_EQ((Figures{{hour, 100}, {hour + 1, 20}, {hour + 2, 9}}), figures(&hours.runSeries()));

  // Without series nothing is counted for them.
  StatsStore plain;
  scan(log, plain, totals, errors_);
  EXPECT_FALSE(plain.seriesBucketSize());
  EXPECT_TRUE(plain.runSeries().empty());
  EXPECT_EQ(nullptr, plain.seriesOf(plain.users()[0]));
}

}  // namespace
}  // namespace ornix
