#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/long_time.h"
#include "platform/paths.h"
#include "run/date_time.h"

namespace ornix {
namespace {

TEST(PlatformTest, DayOfWeekIsIso) {
  EXPECT_EQ(6, dayOfWeek(0));                                // Saturday 30.12.1899
  EXPECT_EQ(1, dayOfWeek(encodeDate(2026, 12, 21)));         // a Monday
  EXPECT_EQ(7, dayOfWeek(encodeDate(2026, 12, 27) + 0.75));  // Sunday evening
  EXPECT_EQ(5, dayOfWeek(-1));                               // Friday 29.12.1899
}

TEST(PlatformTest, DirectoryOfAPath) {
  EXPECT_EQ("/etc/ornix/", directoryOf("/etc/ornix/ornix.ini"));
  EXPECT_EQ("", directoryOf("ornix.ini"));
  EXPECT_TRUE(holdsPathSeparator("conf/ornix.ini"));
  EXPECT_FALSE(holdsPathSeparator("ornix.ini"));
}

TEST(PlatformTest, LongTimeInTheCLocale) { EXPECT_EQ("07:05:09", longTimeText(7, 5, 9)); }

}  // namespace
}  // namespace ornix
