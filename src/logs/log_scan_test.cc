#include "logs/log_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "logs/dial_reader.h"
#include "logs/http_scan.h"
#include "logs/mail_reader.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

// Records what the skeleton hands it; a line starting with "x" is bad data.
struct RecordingLines {
  void opened() { ++openings; }
  bool line(LogEntry& entry) {
    // Copied, because the span is valid only until the next line is read and the checks run after
    // the scan.
    lines.emplace_back(entry.line.data(), entry.line.size());
    numbers.push_back(entry.lineNumber);
    // The empty test comes first, so that no character is taken from an empty span.
    return entry.line.empty() || entry.line[0] != 'x';
  }
  static void reportBadLine(const std::string& name, const LogEntry& entry, ErrorLog& errors) {
    errors.printf("bad %s %lld\n", name.c_str(), static_cast<long long>(entry.lineNumber));
  }

  int openings = 0;
  std::vector<std::string> lines;
  std::vector<int64_t> numbers;
};

TEST(LogScanTest, ReadsCountsAndReportsEveryLine) {
  MemoryLog log("PATH", "a\r\nx\nb");
  ScanSettings settings;
  LogEntry entry;
  // A leftover number: without the reset the lines would be counted 10, 11, 12.
  entry.lineNumber = 9;
  RunTotals totals;
  ErrorLog errors;
  RecordingLines handler;
  constexpr ScanRules kRules{StampLayout::kStampFirst, LineNumberReset::kAfterPositioning};
  EXPECT_TRUE(scanLog(ScanContext{log, settings, entry, totals, errors}, kRules, handler).opened);
  EXPECT_EQ(1, handler.openings);
  EXPECT_EQ((std::vector<std::string>{"a\n", "x\n", "b"}), handler.lines);
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3}), handler.numbers);
  EXPECT_EQ("bad PATH 2\n", errors.text());
  EXPECT_EQ(1, totals.errorCount);
  // The span is the raw size, 6 bytes with the carriage return, though the lines handed over hold
  // only 5 characters.
  EXPECT_EQ(6.0, totals.bytesScanned);
  EXPECT_TRUE(entry.line.empty());
}

// A log whose reads fail from some byte on (a disk's error): the lines
// before are counted, and the failure is an error of the scan, in the error
// log and in the read's outcome, not the end of the log.
TEST(LogScanTest, AReadThatFailsIsAnErrorNotTheEnd) {
  struct FailingLog final : LogSource {
    FailingLog() : LogSource("PATH") {}
    bool open() override { return true; }
    int64_t size() const override { return static_cast<int64_t>(bytes.size()); }
    size_t readAt(int64_t offset, char* out, size_t count) override {
      if (offset >= 4) {
        failed = true;
        return 0;
      }
      const size_t got = std::min(count, static_cast<size_t>(4 - offset));
      bytes.copy(out, got, static_cast<size_t>(offset));
      failed |= got < count;
      return got;
    }
    std::string readFailure() const override { return failed ? "Input/output error" : ""; }
    std::string bytes = "a\nb\nc\nd\n";
    bool failed = false;
  };
  FailingLog log;
  ScanSettings settings;
  LogEntry entry;
  RunTotals totals;
  ErrorLog errors;
  RecordingLines handler;
  constexpr ScanRules kRules{StampLayout::kStampFirst, LineNumberReset::kAfterPositioning};
  const LogRead read = scanLog(ScanContext{log, settings, entry, totals, errors}, kRules, handler);
  EXPECT_TRUE(read.readFailed);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ((std::vector<std::string>{"a\n", "b\n"}), handler.lines);
  EXPECT_EQ("PATH read error: Input/output error\n", errors.text());
  EXPECT_EQ(1, totals.errorCount);
}

// An open failure counts as an error for every reader; the readers differ in
// when the line number starts again, and the probes of fast positioning
// print it as it stands.
TEST(LogScanTest, EachReaderCountsAnOpenErrorAndKeepsItsLineNumbers) {
  using Reader =
      std::function<void(LogSource&, const ScanSettings&, LogEntry&, RunTotals&, ErrorLog&)>;
  struct Pop3None : Pop3AccountSource {
    std::vector<pop3l> readAccounts() const override { return {}; }
  };
  const Reader http = [](LogSource& log, const ScanSettings& s, LogEntry& e, RunTotals& t,
                         ErrorLog& errors) {
    // Dropped on return: the cases look only at the entry, the totals and the errors.
    StatsStore store;
    scanHttpLog(log, s, e, store, t, errors);
  };
  const Reader dial = [](LogSource& log, const ScanSettings& s, LogEntry& e, RunTotals& t,
                         ErrorLog& errors) {
    DialConnections list;
    parsedial(log, s, e, list, t, errors);
  };
  const Reader mail = [](LogSource& log, const ScanSettings& s, LogEntry& e, RunTotals& t,
                         ErrorLog& errors) {
    StatsStore store;
    parsemail(log, s, MailAddressMap{}, Pop3None{}, e, store, t, errors);
  };
  struct Case {
    const char* name;
    const Reader& read;
    std::string badLines;
    int32_t numberAfterOpenFailure;
    const char* probeMessage;
  };
  // Three lines whose month does not convert: every probe is bad data.
  std::string badHttp, badStamps;
  for (int i = 0; i < 3; ++i) {
    badHttp += "10.0.0.1 - a [05/nov/2002:20:00:00 +0100] \"GET http://a/ HTTP/1.0\" 200 1\n";
    badStamps += "[05/nov/2002:20:00:00] ISP disconnected, connection time 0:00:01\n";
  }
  const Case kCases[] = {
      {"http", http, badHttp, 7, "bad data in line 7 in PATH\n"},
      {"dial", dial, badStamps, 0, "bad data in line 0 in PATH\n"},
      {"mail", mail, badStamps, 7, "bad data in line 7 in PATH\n"},
  };
  test_support::TempFolder dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScanSettings settings;
    // Only fast positioning probes the log before the line number is reset for HTTP and mail.
    settings.scanMode = ScanMode::kFast;
    LogEntry entry;
    entry.lineNumber = 7;
    RunTotals totals;
    ErrorLog errors;
    FileLog missing(dir.file("missing.log"));
    c.read(missing, settings, entry, totals, errors);
    EXPECT_EQ(dir.file("missing.log") + " open error!\n", errors.text());
    EXPECT_EQ(1, totals.errorCount);
    EXPECT_EQ(c.numberAfterOpenFailure, entry.lineNumber);

    // Set again, since dial's failed open left 0 and its probe must show a reset of its own.
    entry.lineNumber = 7;
    MemoryLog bad("PATH", c.badLines);
    ErrorLog probeErrors;
    c.read(bad, settings, entry, totals, probeErrors);
    // Compares only the start, as more messages may follow the first probe's; a shorter text fails
    // the comparison.
    EXPECT_EQ(c.probeMessage, probeErrors.text().substr(0, std::string(c.probeMessage).size()));
  }
}

// A stream (a pipe, standard input) has no size: it is read to its end,
// its bytes counted as read; fast positioning cannot search it.
TEST(LogScanTest, AStreamIsReadWhole) {
  struct StreamLog final : LogSource {
    explicit StreamLog(std::string text) : LogSource("PIPE"), bytes(std::move(text)) {}
    bool open() override { return true; }
    bool seekable() const override { return false; }
    int64_t size() const override { return -1; }
    size_t readAt(int64_t offset, char* out, size_t count) override {
      // Past the last byte this gives 0, which is what ends the loop of a stream.
      return MemoryLog("", bytes).readAt(offset, out, count);
    }
    std::string bytes;
  };
  for (const ScanMode mode : {ScanMode::kFull, ScanMode::kFast}) {
    StreamLog log("a\nb\nc");
    ScanSettings settings;
    settings.scanMode = mode;
    LogEntry entry;
    RunTotals totals;
    ErrorLog errors;
    RecordingLines handler;
    const LogRead read = scanLog(ScanContext{log, settings, entry, totals, errors},
                                 ScanRules{StampLayout::kStampFirst, LineNumberReset::kAfterPositioning},
                                 handler);
    EXPECT_TRUE(read.opened);
    // Both modes read the same lines; the flag only tells that fast positioning was asked for and
    // not done.
    EXPECT_EQ(mode == ScanMode::kFast, read.readWhole);
    EXPECT_EQ((std::vector<std::string>{"a\n", "b\n", "c"}), handler.lines);
    // Counted from the position the loop ended at, 5 for these bytes, not from the size of -1.
    EXPECT_EQ(5.0, totals.bytesScanned);
    EXPECT_EQ("", errors.text());
  }
}

}  // namespace
}  // namespace ornix
