#include "run/progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace ornix {
namespace {

// What a meter wrote to its stream.
struct Screen {
  Screen() : file(std::tmpfile()) {}
  ~Screen() { std::fclose(file); }
  std::string text() {
    std::fflush(file);
    std::string bytes;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    return bytes;
  }
  std::FILE* file;
};

TEST(ProgressMeterTest, ShowsALongScanOnATerminalAndClearsIt) {
  Screen screen;
  double now = 100;
  MemoryLog log("/var/log/gateway/http.log", std::string(1000, 'x'));
  {
    ProgressMeter meter(screen.file, true, [&now] { return now; });
    meter.begin(log);
    meter.bytesRead(0, 100);  // at the start: nothing yet
    now += 0.5;
    meter.bytesRead(100, 100);
    EXPECT_EQ("", screen.text());
    now += 1.5;  // two seconds in: 400 bytes of 1000
    meter.bytesRead(200, 200);
    now += 0.1;  // too soon for another line
    meter.bytesRead(400, 100);
    now += 0.5;
    meter.bytesRead(500, 500);
    meter.end();
  }
  const std::string last = "ornix: reading /var/log/gateway/http.log: 100%, 0 MB/s";
  EXPECT_EQ("\rornix: reading /var/log/gateway/http.log:  40%, 0 MB/s\r" + last + "\r" +
                std::string(last.size(), ' ') + "\r",
            screen.text());
}

TEST(ProgressMeterTest, SaysNothingWhereNoTerminalIsAndForShortScans) {
  MemoryLog log("http.log", std::string(1000, 'x'));
  for (const bool terminal : {false, true}) {
    Screen screen;
    double now = 0;
    ProgressMeter meter(screen.file, terminal, [&now] { return now; });
    meter.begin(log);
    now += terminal ? 0.9 : 60;  // a short scan; or a long one, but no terminal
    meter.bytesRead(0, 1000);
    meter.end();
    EXPECT_EQ("", screen.text()) << terminal;
  }
}

// The threads of a scan tell their reads at once: the line counts them all,
// and only whole lines are written.
TEST(ProgressMeterTest, CountsTheReadsOfEveryThread) {
  Screen screen;
  MemoryLog log("http.log", std::string(8000, 'x'));
  {
    std::atomic<int> ticks{0};
    double later = 0;  // set once the threads are done
    ProgressMeter meter(screen.file, true,
                        [&ticks, &later] { return ticks.fetch_add(1) * 0.01 + later; });
    meter.begin(log);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&meter, t] {
        for (int i = 0; i < 1000; ++i) meter.bytesRead(t * 1000 + i, 1);
      });
    }
    for (std::thread& thread : threads) thread.join();
    later = 100;  // long enough after the last line for another
    meter.bytesRead(8000, 0);
    meter.end();
  }
  const std::string text = screen.text();
  const std::string last = "ornix: reading http.log: 100%";
  EXPECT_NE(std::string::npos, text.find("\r" + last)) << text;
  // Each line begins with a carriage return and is the meter's own.
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1)) {
    const std::string line = text.substr(at + 1, text.find('\r', at + 1) - at - 1);
    EXPECT_TRUE(line.empty() || line.starts_with("ornix: reading http.log: ") ||
                line.find_first_not_of(' ') == std::string::npos)
        << line;
  }
}

}  // namespace
}  // namespace ornix
