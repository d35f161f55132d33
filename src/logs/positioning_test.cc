#include "logs/positioning.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "logs/line_reader.h"
#include "logs/log_source.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

constexpr int kYear = 2026;

double stamp(int minute) { return encodeDateTime(2002, 11, 5, 20, minute, 0, 0); }

// A log of lines stamped at the given minutes of 5 Nov 2002 20:00, with
// lengths that vary, as an HTTP log or with the stamp at the line's start.
struct Log {
  std::string bytes;
  std::vector<int64_t> starts;  // line starts
};

Log makeLog(const std::vector<int>& minutes, bool http, const char* eol = "\n") {
  Log log;
  for (const int minute : minutes) {
    char stampText[40];
    std::snprintf(stampText, sizeof stampText, "[05/Nov/2002:20:%02d:00 +0100]", minute);
    log.starts.push_back(static_cast<int64_t>(log.bytes.size()));
    const std::string pad(static_cast<size_t>(minute * 7 % 23), 'p');
    log.bytes += http ? "10.0.0.7 - anna " + std::string(stampText) + " \"GET http://srv/" + pad +
                            " HTTP/1.0\" 200 5120"
                      : std::string(stampText) + " CONNECT " + pad;
    log.bytes += eol;
  }
  return log;
}

// The pieces of the run one search works with, over `log`.
struct Search {
  explicit Search(LogSource& source) : log(source) {
    settings.currentYear = kYear;
    settings.urlLevel = 1;
  }
  ScanContext context() { return ScanContext{log, settings, entry, totals, errors}; }
  int64_t http(double target) {
    LineReader probe(log, kProbeBuffer);
    return getposhttp(context(), probe, target);
  }
  int64_t stampFirst(double target) {
    LineReader probe(log, kProbeBuffer);
    return getposlog(context(), probe, target);
  }

  LogSource& log;
  ScanSettings settings;
  LogEntry entry;
  RunTotals totals;
  ErrorLog errors;
};

// A search over bytes in memory, named PATH in messages (the log comes
// first, so that it is made before the search that reads it).
struct MemoryBytes {
  MemoryLog memory;
};
struct MemorySearch : MemoryBytes, Search {
  explicit MemorySearch(std::string bytes)
      : MemoryBytes{MemoryLog("PATH", std::move(bytes))}, Search(memory) {}
};

TEST(PositioningTest, LineStartSearch) {
  // a b \n c d \r \n e f \n, then the end at 10.
  const std::string bytes = "ab\ncd\r\nef\n";
  struct Case {
    int64_t offset, start;
  };
  constexpr Case kCases[] = {
      {0, 0}, {1, 0}, {2, 3},  {3, 3},  {4, 3},  // the first line and its break
      {5, 7}, {6, 7},                            // on the CR-LF break: the next line
      {7, 7}, {8, 7}, {9, 10}, {10, 7},          // at the end: the last line's start
  };
  MemoryLog log("log", bytes);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offset);
    LineReader reader(log);
    EXPECT_EQ(c.start, findLineStart(reader, c.offset));
    EXPECT_EQ(0, reader.position());
  }
  LineReader reader(log);
  EXPECT_EQ(0, findLineStart(reader, -1));  // not sought: from where the reader is
  std::span<char> line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(3, findLineStart(reader, -1));

  MemoryLog longLine("long", std::string(40000, 'x') + "\n" + "a\rb\n");
  LineReader longReader(longLine);
  EXPECT_EQ(0, findLineStart(longReader, 39000));
  EXPECT_EQ(40001, findLineStart(longReader, 40002));  // a lone CR is a character
  MemoryLog empty("empty", "");
  LineReader emptyReader(empty);
  EXPECT_EQ(0, findLineStart(emptyReader, -1));
  EXPECT_EQ(0, findLineStart(emptyReader, 0));
}

// A line stamped exactly at the target moves the window's low end, so the
// search ends at the first line stamped after the target or at the line
// just before it.
void expectAtFirstLineAfter(const Log& log, const std::vector<int>& minutes, int64_t result,
                            double target) {
  size_t after = 0;
  while (after < minutes.size() && stamp(minutes[after]) <= target) ++after;
  const int64_t afterStart = after < log.starts.size() ? log.starts[after] : log.starts.back();
  const int64_t before = after > 0 ? log.starts[after - 1] : 0;
  EXPECT_TRUE(result == afterStart || result == before)
      << "result " << result << ", first line after the target at " << afterStart;
}

TEST(PositioningTest, HttpSearchFindsThePeriodStart) {
  const std::vector<int> minutes = {1, 2, 4, 4, 5, 8, 9, 9, 12, 15, 20, 21, 30, 31, 32, 40};
  for (const char* eol : {"\n", "\r\n"}) {
    const Log log = makeLog(minutes, true, eol);
    for (int minute = 0; minute <= 41; ++minute) {
      SCOPED_TRACE(std::to_string(minute) + (eol[0] == '\r' ? " crlf" : " lf"));
      MemorySearch search(log.bytes);
      const int64_t result = search.http(stamp(minute));
      expectAtFirstLineAfter(log, minutes, result, stamp(minute));
      EXPECT_EQ(0, search.totals.errorCount);
      EXPECT_EQ("", search.errors.text());
      EXPECT_TRUE(search.entry.line.empty());
    }
  }
}

TEST(PositioningTest, HttpSearchOnTinyFilesAndBadProbes) {
  struct Case {
    std::string bytes;
    int64_t result;
  };
  const Case kCases[] = {
      {"", 0},
      {"abc\n", 0},  // under 7 bytes: one probe
      {makeLog({1, 2, 3}, true).bytes, makeLog({1, 2, 3}, true).starts[2]},  // all before
  };
  for (const Case& c : kCases) {
    MemorySearch search(c.bytes);
    EXPECT_EQ(c.result, search.http(stamp(50)));
    EXPECT_EQ(0, search.totals.errorCount);
  }

  // The middle probe does not convert: reported with the reader's line
  // counter, and judged by the time the entry had.
  Log log = makeLog({1, 2, 3, 4, 5, 6, 7}, true);
  const size_t month = log.bytes.find("Nov", static_cast<size_t>(log.starts[3]));
  log.bytes.replace(month, 3, "nov");
  MemorySearch bad(log.bytes);
  bad.entry.lineNumber = 42;
  bad.entry.time = stamp(0);
  bad.http(stamp(6));
  EXPECT_EQ(1, bad.totals.errorCount);
  EXPECT_EQ("bad data in line 42 in PATH\n", bad.errors.text());

  // A log that did not open reads as empty.
  test_support::TempFolder dir;
  FileLog missing(dir.file("missing.log"));
  ASSERT_FALSE(missing.open());
  EXPECT_EQ(0, Search(missing).http(stamp(6)));
}

TEST(PositioningTest, LogSearchStopsAtTheFirstProbeAtOrAfterTheTarget) {
  const std::vector<int> minutes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (const char* eol : {"\n", "\r\n"}) {
    const Log log = makeLog(minutes, false, eol);
    const int64_t size = static_cast<int64_t>(log.bytes.size());
    MemoryLog bytes("dial.log", log.bytes);
    LineReader reader(bytes);
    const int64_t firstProbe = findLineStart(reader, size / 2 - 1);
    struct Case {
      double target;
      int64_t result;
    };
    const Case kCases[] = {
        {stamp(2), firstProbe},  // stamped after the target: the search ends there
        {stamp(0), firstProbe},
        {stamp(30), size},  // all lines before: the file size
    };
    for (const Case& c : kCases) {
      MemorySearch search(log.bytes);
      EXPECT_EQ(c.result, search.stampFirst(c.target));
      EXPECT_EQ(0, search.totals.errorCount);
      EXPECT_TRUE(search.entry.line.empty());
    }
    // A target in the second half: the result is the start of the probe
    // that ended the search, a line stamped at or after the target.
    MemorySearch search(log.bytes);
    const int64_t result = search.stampFirst(stamp(10));
    size_t line = 0;
    while (line < log.starts.size() && log.starts[line] != result) ++line;
    ASSERT_LT(line, log.starts.size());
    EXPECT_LE(10, minutes[line]);
    EXPECT_EQ(stamp(minutes[line]), search.entry.time);
  }
}

TEST(PositioningTest, LogSearchOnTinyFilesAndBadProbes) {
  for (const std::string bytes : {"", "[05/"}) {
    MemorySearch search(bytes);
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), search.stampFirst(stamp(5)));
  }

  // Lines of one character with an old time: the window shrinks to
  // lo = 27, hi = 30, where a pass no longer moves it. Probes at 14, 21,
  // 24, 26 and 27 (twice the line at 28) each count a bad line.
  MemorySearch blank(std::string(30, '\n'));
  blank.entry.time = stamp(0);
  blank.entry.lineNumber = 3;
  EXPECT_EQ(28, blank.stampFirst(stamp(5)));
  EXPECT_EQ(6, blank.totals.errorCount);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += "bad data in line 3 in PATH\n";
  EXPECT_EQ(expected, blank.errors.text());
}

// A sparse log of 4.6 GB: one line every 2 MiB, each a record followed by
// zeros up to the next line, stamped one minute after the one before.
struct SparseLog {
  static constexpr int64_t kSlot = int64_t{2} << 20;
  static constexpr int kLines = 2200;
  static int64_t start(int line) { return line * kSlot + 101; }
  static double time(int line) {
    return encodeDateTime(2015, 5, 1 + line / 1440, line / 60 % 24, line % 60, 0, 0);
  }
};

// False (and a file of nothing) where the file system cannot leave holes.
bool writeSparseLog(const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool sparse =
      fseeko(out, 64 << 20, SEEK_SET) == 0 && std::fputc(0, out) != EOF && std::fflush(out) == 0;
  struct stat info {};
  sparse = sparse && stat(path.c_str(), &info) == 0 && info.st_blocks * 512 < (1 << 20);
  for (int line = 0; sparse && line <= SparseLog::kLines; ++line) {
    char text[96] = "\n";
    if (line < SparseLog::kLines) {
      const CivilDateTime t = decodeDateTime(SparseLog::time(line));
      std::snprintf(text, sizeof text,
                    "\n[%02d/May/2015:%02d:%02d:00 +0000] \"GET http://h/ HTTP/1.0\" 200 1", t.day,
                    t.hour, t.minute);
    }
    sparse = fseeko(out, SparseLog::start(line) - 1, SEEK_SET) == 0 && std::fputs(text, out) != EOF;
  }
  std::fclose(out);
  return sparse;
}

TEST(PositioningTest, SparseLogOver4GiB) {
  test_support::TempFolder dir;
  const std::string path = dir.file("big.log");
  if (!writeSparseLog(path)) GTEST_SKIP() << "no sparse files in the temporary folder";
  const int64_t size = SparseLog::start(SparseLog::kLines);
  FileLog file(path);
  ASSERT_EQ(size, file.size());
  ASSERT_LT(int64_t{1} << 32, SparseLog::start(2100));

  ASSERT_TRUE(file.open());
  LineReader reader(file);
  EXPECT_EQ(SparseLog::start(SparseLog::kLines - 1), findLineStart(reader, size - 5));
  EXPECT_EQ(SparseLog::start(2150), findLineStart(reader, SparseLog::start(2150) + 1000000));

  Search search(file);
  const double target = SparseLog::time(2100);
  const int64_t http = search.http(target);
  EXPECT_TRUE(http == SparseLog::start(2101) || http == SparseLog::start(2100)) << http;
  const int64_t log = search.stampFirst(target);
  const int line = static_cast<int>((log - 101) / SparseLog::kSlot);
  EXPECT_EQ(SparseLog::start(line), log);
  EXPECT_LE(2100, line);
  EXPECT_EQ(SparseLog::time(line), search.entry.time);
  EXPECT_EQ(0, search.totals.errorCount);

  ASSERT_TRUE(reader.seek(http));
  std::span<char> piece;
  ASSERT_TRUE(reader.next(piece));
  EXPECT_EQ('[', piece[0]);
  EXPECT_EQ(http + static_cast<int64_t>(LineReader::kMaxPiece), reader.position());
}

// A log's bytes in memory, with the bytes every reader took of them.
class CountedMemoryLog final : public LogSource {
 public:
  explicit CountedMemoryLog(std::string bytes) : LogSource("PATH"), memory_("PATH", std::move(bytes)) {}
  bool open() override { return true; }
  int64_t size() const override { return memory_.size(); }
  size_t readAt(int64_t offset, char* out, size_t count) override {
    const size_t got = memory_.readAt(offset, out, count);
    read += static_cast<int64_t>(got);
    return got;
  }
  int64_t read = 0;

 private:
  MemoryLog memory_;
};

// Logs that a search cannot narrow: a run of many megabytes without a line
// break at the end (what a crash or preallocation leaves), and many lines
// that all share the stamp at the period's start. The span is what a full
// read of the period gives (the figures are the same), and finding it reads
// little more than that read would.
TEST(PositioningTest, PathologicalLogsCostLittleMoreThanAFullRead) {
  std::vector<int> minutes;
  for (int minute = 0; minute < 60; ++minute) {
    for (int copy = 0; copy < 200; ++copy) minutes.push_back(minute);
  }
  const std::string lines = makeLog(minutes, true).bytes;
  std::vector<int> shared(60000, 30);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case kCases[] = {
      {"a long tail without line breaks", lines + std::string(24 << 20, '\0')},
      {"every line at the period's start", makeLog(shared, true).bytes},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CountedMemoryLog log(c.bytes);
    Search search(log);
    search.settings.period.begin = stamp(30);
    search.settings.period.end = stamp(40);
    const PeriodSpan span = findPeriodSpan(search.context(), StampLayout::kHttpLine);
    const int64_t positioning = log.read;
    // The span reaches back to the period's first line.
    const size_t first = c.bytes.find("20:30:00");
    ASSERT_NE(std::string::npos, first);
    EXPECT_LE(span.start, static_cast<int64_t>(c.bytes.rfind('\n', first) + 1));
    const size_t last = c.bytes.rfind("20:40:00");
    if (last != std::string::npos) {
      EXPECT_GE(span.end, static_cast<int64_t>(c.bytes.find('\n', last) + 1));
    }
    EXPECT_LE(positioning, static_cast<int64_t>(c.bytes.size()) / 8 + (8 << 20));
  }
}

// Blank lines between the line before the period and the period's one
// line: the bound moves narrow their windows to the line break right before
// a window's end, whose line starts at that end. Such a step must still
// shrink the window; one that kept it would read on until the budget was
// spent and give the whole log. Whether the period's line is preceded by
// one blank line or many, by LF or CR-LF, it is found, and positioning reads
// less than a kilobyte for each byte of the log.
TEST(PositioningTest, BoundMovesShrinkWindowsOfAFewBytes) {
  for (const char* eol : {"\n", "\r\n"}) {
    for (const int blank : {1, 2, 3, 4, 1000}) {
      const std::string before = std::string("[14/Dec/2026:07:58:02] A") + eol;
      const std::string inside = std::string("[16/Dec/2026:07:58:02] A") + eol;
      std::string blanks;
      for (int i = 0; i < blank; ++i) blanks += eol;
      const std::string bytes = before + blanks + inside;
      SCOPED_TRACE(std::to_string(blank) + (eol[0] == '\r' ? " CR-LF" : " LF"));
      CountedMemoryLog log(bytes);
      Search search(log);
      search.settings.period.begin = encodeDate(2026, 12, 15);
      search.settings.period.end = encodeDate(2026, 12, 17);
      const PeriodSpan span = findPeriodSpan(search.context(), StampLayout::kStampFirst);
      EXPECT_LE(span.start, static_cast<int64_t>(before.size() + blanks.size()));
      EXPECT_EQ(static_cast<int64_t>(bytes.size()), span.end);
      EXPECT_LT(log.read, static_cast<int64_t>(bytes.size()) * 1024);
    }
  }
}

// Lines the bisection cannot judge that the scan counts: a dial or mail
// line with something before its stamp (a byte order mark, a blank), read
// at its last "[" as the readers do, and an HTTP line longer than a piece
// whose second piece, from its 2000th character, is a line of its own in
// the period. The span takes in the line the period is, on every side.
TEST(PositioningTest, TheSpanTakesInEveryLineTheScanCountsInThePeriod) {
  // A line of 1,999 characters, the first piece of a longer one.
  const std::string head = "10.0.0.12 - boris [05/Nov/2002:20:20:00 +0100] \"GET http://a/";
  const std::string tail = " HTTP/1.0\" 200 10";
  const std::string firstPiece = head + std::string(1999 - head.size() - tail.size(), 'p') + tail;
  struct Case {
    const char* name;
    StampLayout layout;
    std::vector<std::string> lines;
    size_t target;  // the line of the period
  };
  const Case kCases[] = {
      {"a byte order mark first",
       StampLayout::kStampFirst,
       {"\xEF\xBB\xBF[05/Nov/2002:20:30:00] A", "[05/Nov/2002:20:50:00] B"},
       0},
      {"a blank first, in the middle",
       StampLayout::kStampFirst,
       {"[05/Nov/2002:20:20:00] A", " [05/Nov/2002:20:30:00] B", "[05/Nov/2002:20:50:00] C"},
       1},
      {"the period in a line's second piece",
       StampLayout::kHttpLine,
       {firstPiece +
            "10.0.0.13 - chen [05/Nov/2002:20:30:00 +0100] \"GET http://b/ HTTP/1.0\" 200 30",
        "10.0.0.14 - dina [05/Nov/2002:20:50:00 +0100] \"GET http://c/ HTTP/1.0\" 200 50"},
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    int64_t targetStart = 0;
    int64_t targetEnd = 0;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      if (i == c.target) targetStart = static_cast<int64_t>(bytes.size());
      bytes += c.lines[i] + "\n";
      if (i == c.target) targetEnd = static_cast<int64_t>(bytes.size());
    }
    MemorySearch search(bytes);
    search.settings.period.begin = stamp(30);
    search.settings.period.end = stamp(30);
    const PeriodSpan span = findPeriodSpan(search.context(), c.layout);
    EXPECT_LE(span.start, targetStart);
    EXPECT_GE(span.end, targetEnd);
    EXPECT_LT(span.end, static_cast<int64_t>(bytes.size()));  // found, not the whole log
  }
}

}  // namespace
}  // namespace ornix
