/*
 * Runs the dial log writer at several line counts and reads its text back line by line. The stamps
 * must not go back or leave the span, and the connection times parsed from the disconnect lines
 * must add up to the summary that the writer returned.
 */
#include "genlogs/dial_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "genlogs/log_test_util.h"

namespace ornix::genlogs {
namespace {

TEST(DialLogTest, ExactLineCountTimeOrderAndTheSumOfConnectionTimes) {
  const TimeSpan span(20801, 7);
  for (uint32_t count : {1u, 2u, 3u, 5u, 200u, 5000u}) {
    SCOPED_TRACE(count);
    std::string text;
    DialLogSummary summary;
    {
      // The TextOut lives only in this block, so it is gone before the text is read.
      TextOut out(&text, false);
      summary = writeDialLog({3, count}, span, out);
    }
    bool tidy = false;
    const std::vector<std::string_view> lines = testing::splitLines(text, "\n", tidy);
    EXPECT_TRUE(tidy);
    ASSERT_EQ(count, lines.size());
    EXPECT_EQ(count, summary.lines);
    int64_t previous = span.first();
    uint64_t seconds = 0;
    uint32_t connections = 0;
    for (std::string_view line : lines) {
      SCOPED_TRACE(line);
      const int64_t t = testing::stampSeconds(line);
      ASSERT_LE(previous, t);
      ASSERT_LE(t, span.last());
      previous = t;
      ASSERT_EQ("] ", line.substr(kStampLength, 2));
      // The readers take the last "[" of the line: there is only one.
      ASSERT_EQ(0u, line.rfind('['));
      const std::string rest(line.substr(kStampLength + 2));
      char name[40] = {};
      unsigned h = 0, m = 0, s = 0;
      // The width 39 leaves room for the terminating null in name[40]. A line counts as a
      // connection when all four fields convert: a time of 1:02:03 adds 3600 + 120 + 3 = 3723
      // seconds.
      if (std::sscanf(rest.c_str(), "%39s disconnected, connection time %u:%u:%u", name, &h, &m,
                      &s) == 4) {
        ASSERT_GT(60u, m);
        ASSERT_GT(60u, s);
        seconds += h * 3600 + m * 60 + s;
        ++connections;
      } else {
        ASSERT_TRUE(rest.find(" dialing ") != std::string::npos ||
                    rest.find(" connected") != std::string::npos || rest.ends_with(" line busy"));
      }
    }
    EXPECT_EQ(summary.connections, connections);
    EXPECT_EQ(summary.connectedSeconds, seconds);
    if (count >= 200) {
      EXPECT_LT(count / 4, connections);
    }
  }
}

}  // namespace
}  // namespace ornix::genlogs
