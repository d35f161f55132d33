#include "run/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
    meter.readUpTo(100);  // at the start: nothing yet
    now += 0.5;
    meter.readUpTo(200);
    EXPECT_EQ("", screen.text());
    now += 1.5;  // two seconds in: 400 bytes of 1000
    meter.readUpTo(400);
    now += 0.1;  // too soon for another line
    meter.readUpTo(500);
    now += 0.5;
    meter.readUpTo(1000);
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
    meter.readUpTo(1000);
    meter.end();
    EXPECT_EQ("", screen.text()) << terminal;
  }
}

}  // namespace
}  // namespace ornix
