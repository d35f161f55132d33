/*
 * Checks the splitting of paths, the long time text and the collation query against fixed values.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/long_time.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace ornix {
namespace {

TEST(PlatformTest, DirectoryOfAPath) {
  EXPECT_EQ("/etc/ornix/", directoryOf("/etc/ornix/ornix.ini"));
  EXPECT_EQ("", directoryOf("ornix.ini"));
  EXPECT_TRUE(holdsPathSeparator("conf/ornix.ini"));
  EXPECT_FALSE(holdsPathSeparator("ornix.ini"));
}

TEST(PlatformTest, LongTimeInTheCLocale) { EXPECT_EQ("07:05:09", longTimeText(7, 5, 9)); }

TEST(PlatformTest, TheCCollationComparesBytes) {
  // The locale is set first because collationIsByteOrder reads the process-wide setting, which
  // stays at C afterwards.
  ASSERT_NE(nullptr, std::setlocale(LC_COLLATE, "C"));
  EXPECT_TRUE(collationIsByteOrder());
}

}  // namespace
}  // namespace ornix
