// The HTTP scan on several threads counts what the scan on one thread
// counts: on logs built to break a merge, with every thread count from 2 to
// more than the log has chunks, the store, the totals, the error log and
// the line count are the same, byte for byte.
#include "logs/http_chunks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/date_time.h"
#include "logs/http_scan.h"
#include "logs/log_source.h"
#include "support/store_dump.h"

namespace ornix {
namespace {

constexpr int kYear = 2026;

double at(int day, int hour) { return encodeDateTime(2002, 11, day, hour, 0, 0, 0); }

std::string httpLine(const std::string& client, const std::string& login, int hour,
                     const std::string& request, const std::string& bytes, const char* eol = "\n") {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "[05/Nov/2002:%02d:%02d:00 +0100]", hour / 60, hour % 60);
  return client + " - " + login + " " + stamp + " \"" + request + " HTTP/1.0\" 200 " + bytes + eol;
}

// Lines in time order (a minute apart) over clients, logins and sites whose
// forms change case along the log, so that every cut puts some first
// sighting, some first form and some first visit on one side or the other.
std::string mixedLog(int lines, const char* eol, const std::function<std::string(int)>& bytes) {
  static const char* const kClients[] = {"10.0.0.7", "10.0.0.8", "10.0.0.9", "10.0.0.10"};
  static const char* const kLogins[] = {"anna", "ANNA", "Zed", "zed", "-", "mary", "MARY", "Bob"};
  static const char* const kSites[] = {"GET http://a/x", "GET http://A/y", "GET http://b/",
                                       "POST http://c/", "GET http://B/z", "HEAD http://d/"};
  std::string log;
  for (int i = 0; i < lines; ++i) {
    // New names turn up all along the log, not only at its start.
    const std::string client = i % 5 == 4 ? "10.1.0." + std::to_string(i) : kClients[i % 4];
    const std::string login = i % 7 == 6 ? "New" + std::to_string(i % 3) : kLogins[(i * 3) % 8];
    log += httpLine(client, login, 600 + i, kSites[(i * 5) % 6], bytes(i), eol);
  }
  return log;
}

std::string wholeBytes(int i) { return std::to_string((i * 7919) % 5000); }

// What a store holds before the HTTP log: the group files and what the mail
// log counted.
void groupsAndMail(StatsStore& store) {
  GroupStat& office = store.addGroup(ClientList::kUsers, "Office");
  store.addMember(office, "Mary", "Mary Brown");
  store.addMember(office, "zed", "Zed Z.");
  GroupStat& rest = store.addGroup(ClientList::kUsers, "Rest");
  store.addMember(rest, "Anna", "Anna K.");
  store.addMember(rest, "MARY", "listed twice");
  store.addGroup(ClientList::kUsers, "Others");
  GroupStat& lan = store.addGroup(ClientList::kComputers, "LAN");
  store.addMember(lan, "10.0.0.9", "desk");
  store.addGroup(ClientList::kComputers, "Rest");
  ErrorLog errors;
  LogEntry entry;
  for (const char* user : {"bob", "Mailonly"}) {
    entry.clearAmounts();
    entry.pop3LocalBytes = 10.5;
    entry.pop3LocalMessages = 1;
    store.newrec(user, ClientList::kUsers, entry, true, errors);
  }
}

void emptyGroups(StatsStore& store) {
  store.addGroup(ClientList::kUsers, "All users");
  store.addGroup(ClientList::kComputers, "All computers");
}

struct Case {
  const char* name;
  std::string log;
  std::function<void(StatsStore&)> store = [](StatsStore&) {};
  std::function<void(ScanSettings&)> settings = [](ScanSettings&) {};
};

std::vector<Case> mergeBreakers() {
  std::vector<Case> cases;
  cases.push_back({"case forms and first sightings", mixedLog(60, "\n", wholeBytes)});
  cases.push_back({"CR-LF", mixedLog(60, "\r\n", wholeBytes)});
  cases.push_back({"groups and a mail log before", mixedLog(60, "\n", wholeBytes), groupsAndMail});
  cases.push_back({"groups without members", mixedLog(40, "\n", wholeBytes), emptyGroups});
  cases.push_back({"sites not collected", mixedLog(40, "\n", wholeBytes), groupsAndMail,
                   [](ScanSettings& s) { s.url = false; }});
  cases.push_back({"filters", mixedLog(60, "\n", wholeBytes), groupsAndMail, [](ScanSettings& s) {
                     s.login = "anna";
                     s.ip = "*";
                   }});
  cases.push_back({"url level 0", mixedLog(40, "\n", wholeBytes), groupsAndMail,
                   [](ScanSettings& s) { s.urlLevel = 0; }});
  {
    // Pieces of 1999 characters belong to their line: a piece that reads as
    // a line of its own counts, wherever a cut falls.
    std::string log = mixedLog(20, "\n", wholeBytes);
    const std::string head = httpLine("10.0.0.7", "anna", 700, "GET http://long/", "5", "");
    const std::string piece = httpLine("10.0.0.66", "Piece", 701, "GET http://piece/", "77", "\n");
    log += head + std::string(1999 - head.size(), 'x') + piece;
    log += head + std::string(1998 - head.size(), 'y') + "\r\n";  // 1999 with the CR
    log += head + std::string(5000, 'z') + "\r\n";
    log += mixedLog(20, "\r\n", wholeBytes);
    cases.push_back({"lines over 1999 characters", log});
  }
  {
    std::string log;
    for (int part = 0; part < 4; ++part) {
      log += mixedLog(12, "\n", wholeBytes);
      log += "10.0.0.9 - eve [5/Nov/2002:12:00:00 +0100] \"GET http://x/ HTTP/1.0\" 200 " +
             std::to_string(part) + "\n";
      log += "no bracket\n\n\r\n";
      log += std::string("10.0.0.9 - eve [05/nov/2002:12:00:00 +0100] \"GET\0 http://y/\" 2", 63) +
             "\n";
    }
    cases.push_back({"bad lines in several chunks", log});
  }
  cases.push_back({"a fraction late in the log",
                   mixedLog(60, "\n", [](int i) { return i == 55 ? "1234.5" : wholeBytes(i); }),
                   groupsAndMail});
  cases.push_back({"a fraction in the first lines",
                   mixedLog(60, "\n", [](int i) { return i == 1 ? "0.25" : wholeBytes(i); })});
  cases.push_back(
      {"fractions outside the period stay outside",
       mixedLog(60, "\n", [](int i) { return i < 5 || i > 50 ? "1.5" : wholeBytes(i); }),
       groupsAndMail, [](ScanSettings& s) {
         s.period.begin = encodeDateTime(2002, 11, 5, 10, 5, 0, 0);
         s.period.end = encodeDateTime(2002, 11, 5, 10, 50, 0, 0);
       }});
  cases.push_back({"a negative amount",
                   mixedLog(60, "\n", [](int i) { return i == 30 ? "-70" : wholeBytes(i); })});
  {
    // The totals never leave 64 bits, but one record's sum does.
    std::string log = mixedLog(10, "\n", wholeBytes);
    for (int i = 0; i < 6; ++i) {
      log += httpLine("10.0.0.50", "rich", 700 + 2 * i, "GET http://r/", "9223372036854775807");
      log += httpLine("10.0.0.51", "poor", 701 + 2 * i, "GET http://p/", "-9223372036854775807");
    }
    cases.push_back(
        {"negative amounts that hide a sum beyond 2^63", log + mixedLog(10, "\n", wholeBytes)});
  }
  cases.push_back(
      {"sums beyond 2^63",
       mixedLog(40, "\n", [](int i) { return i % 10 == 9 ? "4611686018427387904" : "1"; }),
       groupsAndMail});
  cases.push_back({"an amount beyond 2^63", mixedLog(40, "\n", [](int i) {
                     return i == 20 ? "18446744073709551616" : "3";
                   })});
  // The traffic series of the charts merge too: per hour over a few hours,
  // per day with amounts that are not whole or below 0, and with filters.
  const auto seriesIn = [](BucketSize size) {
    return [size](StatsStore& store) {
      groupsAndMail(store);
      store.countSeries(size);
    };
  };
  cases.push_back({"series per hour", mixedLog(150, "\n", wholeBytes), seriesIn(BucketSize::kHour)});
  cases.push_back({"series per day, fractions and a negative amount",
                   mixedLog(60, "\n",
                            [](int i) {
                              return i == 20 ? "-70" : i == 40 ? "1234.5" : wholeBytes(i);
                            }),
                   seriesIn(BucketSize::kDay)});
  cases.push_back({"series with filters", mixedLog(150, "\n", wholeBytes),
                   seriesIn(BucketSize::kHour), [](ScanSettings& s) { s.login = "anna"; }});
  for (const ScanMode mode : {ScanMode::kFull, ScanMode::kFast}) {
    // The period begins and ends inside chunks.
    cases.push_back({mode == ScanMode::kFast ? "a period, fast" : "a period, full read",
                     mixedLog(80, "\n", wholeBytes), groupsAndMail, [mode](ScanSettings& s) {
                       s.scanMode = mode;
                       s.period.begin = encodeDateTime(2002, 11, 5, 10, 17, 0, 0);
                       s.period.end = encodeDateTime(2002, 11, 5, 11, 3, 0, 0);
                     }});
  }
  return cases;
}

// A log in memory whose readers say on which threads they read.
class ThreadsSeen final : public LogSource {
 public:
  explicit ThreadsSeen(const std::string& bytes) : LogSource("PATH"), log_("PATH", bytes) {}
  bool open() override { return true; }
  int64_t size() const override { return log_.size(); }
  size_t readAt(int64_t offset, char* out, size_t count) override {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      threads_.insert(std::this_thread::get_id());
    }
    return log_.readAt(offset, out, count);
  }
  size_t threads() const { return threads_.size(); }

 private:
  MemoryLog log_;
  std::mutex mutex_;
  std::set<std::thread::id> threads_;
};

// Everything a scan leaves: the store, the totals, the error log, the line
// count.
std::string scanned(const Case& c, LogSource& log, int threads, int64_t bytesPerChunk = 0) {
  ScanSettings settings;
  settings.currentYear = kYear;
  settings.period.begin = at(5, 0);
  settings.period.end = at(6, 0);
  settings.url = true;
  settings.threads = threads;
  settings.bytesPerChunk = bytesPerChunk;
  c.settings(settings);
  StatsStore store;
  c.store(store);
  LogEntry entry;
  entry.lineNumber = 17;  // what the reader before left, for the probes' messages
  RunTotals totals;
  ErrorLog errors;
  scanHttpLog(log, settings, entry, store, totals, errors);
  store.finishScans();
  return test_support::dumpStore(store) + test_support::dumpTotals(totals) + "\nlines " +
         std::to_string(entry.lineNumber) + "\n" + errors.text();
}

std::string scanned(const Case& c, int threads, int64_t bytesPerChunk = 0) {
  MemoryLog log("PATH", c.log);
  return scanned(c, log, threads, bytesPerChunk);
}

TEST(HttpChunksTest, EveryThreadCountCountsWhatOneThreadCounts) {
  for (const Case& c : mergeBreakers()) {
    SCOPED_TRACE(c.name);
    const std::string expected = scanned(c, 1);
    int lines = 0;
    for (const char b : c.log) lines += b == '\n';
    // Every count up to a few, then some up to more than the log has lines.
    for (const int threads : {2, 3, 4, 5, 6, 7, 8, 13, 21, lines / 2, lines + 2}) {
      const std::string got = scanned(c, threads);
      if (got != expected) {
        EXPECT_EQ(expected, got) << threads << " threads";
        break;  // the first thread count that differs says it
      }
    }
    // More chunks than threads, the threads taking them in turn, some
    // waiting for the merge (chunks of a few lines, down to a line or less).
    for (const int threads : {2, 3}) {
      for (const int64_t bytesPerChunk : {int64_t{1}, int64_t{50}, int64_t{400}, int64_t{1500}}) {
        const std::string got = scanned(c, threads, bytesPerChunk);
        if (got != expected) {
          EXPECT_EQ(expected, got) << threads << " threads, chunks of " << bytesPerChunk;
          break;
        }
      }
    }
  }
}

// The logs above are counted on several threads, not on one: the
// comparison compares merges. (A thread that is done with its chunk takes
// the next one, so not every chunk has a thread of its own.)
TEST(HttpChunksTest, ChunksAreCountedOnThreadsOfTheirOwn) {
  const Case c{"threads", mixedLog(60, "\n", wholeBytes)};
  for (const int threads : {2, 4, 7}) {
    ThreadsSeen log(c.log);
    scanned(c, log, threads);
    EXPECT_LE(2u, log.threads()) << threads;
    EXPECT_GE(static_cast<size_t>(threads), log.threads()) << threads;
  }
}

// A log whose reads fail part way (a file cut while it is read): one thread
// ends where the read fails, and so do several, whichever chunk meets it.
TEST(HttpChunksTest, AReadThatFailsEndsTheScanWhereItFails) {
  class FailingLog final : public LogSource {
   public:
    FailingLog(const std::string& bytes, int64_t failAt)
        : LogSource("PATH"), log_("PATH", bytes), failAt_(failAt) {}
    bool open() override { return true; }
    int64_t size() const override { return log_.size(); }
    size_t readAt(int64_t offset, char* out, size_t count) override {
      if (offset >= failAt_) return 0;
      return log_.readAt(offset, out, std::min<size_t>(count, failAt_ - offset));
    }

   private:
    MemoryLog log_;
    int64_t failAt_;
  };
  const Case c{"failing", mixedLog(40, "\n", wholeBytes), groupsAndMail};
  for (const int64_t failAt : {int64_t{1}, static_cast<int64_t>(c.log.size() / 3),
                               static_cast<int64_t>(c.log.size() - 10)}) {
    SCOPED_TRACE(failAt);
    FailingLog one(c.log, failAt);
    const std::string expected = scanned(c, one, 1);
    for (const int threads : {2, 3, 5, 16}) {
      FailingLog log(c.log, failAt);
      EXPECT_EQ(expected, scanned(c, log, threads)) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace ornix
