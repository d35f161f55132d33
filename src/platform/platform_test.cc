#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/file_io.h"
#include "platform/long_time.h"
#include "platform/number_chars.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/temp_folder.h"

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

// Case keys: names that differ in the case of ASCII letters share one on
// every system, other names do not.
TEST(PlatformTest, CaseKeysIgnoreTheCaseOfAsciiLetters) {
  EXPECT_EQ(fileNameCaseKey("anna~2.htm"), fileNameCaseKey("AnNa~2.HTM"));
  EXPECT_EQ(fileNameCaseKey("report"), fileNameCaseKey("REPORT"));
  EXPECT_NE(fileNameCaseKey("anna"), fileNameCaseKey("anne"));
  EXPECT_NE(fileNameCaseKey("anna"), fileNameCaseKey("anna~2"));
}

// A read at an offset says why it failed, and that the end of a file is no
// failure.
TEST(PlatformTest, AReadAtAnOffsetTellsAFailureFromTheEnd) {
  test_support::TempFolder dir;
  const std::string path = dir.file("log");
  std::FILE* made = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, made);
  std::fputs("abc", made);
  std::fclose(made);
  char bytes[8];
  int error = -1;
  std::FILE* file = openForReading(path);
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(3u, readFileAt(file, 0, bytes, sizeof bytes, error));
  EXPECT_EQ(0, error);
  EXPECT_EQ(0u, readFileAt(file, 3, bytes, sizeof bytes, error));
  EXPECT_EQ(0, error);
  std::fclose(file);
#ifndef _WIN32
  // A folder opens for reading here, and every read of it fails.
  std::FILE* folder = std::fopen(dir.path().c_str(), "rb");
  ASSERT_NE(nullptr, folder);
  EXPECT_EQ(0u, readFileAt(folder, 0, bytes, sizeof bytes, error));
  EXPECT_EQ(EISDIR, error);
  std::fclose(folder);
#endif
}

// A long double read whole, on every system: digits beyond a double's, and
// values beyond its range; out of the long double's range an error.
TEST(PlatformTest, FromCharsReadsALongDoubleWhole) {
  struct Case {
    const char* text;
    std::chars_format format;
    std::errc error;
    long double value;
    size_t taken;
  };
  const Case kCases[] = {
      {"0.1", std::chars_format::general, std::errc{}, 0.1L, 3},
      {"1e309 bytes", std::chars_format::general, std::errc{}, 1e309L, 5},
      {"1e-400", std::chars_format::general, std::errc{}, 1e-400L, 6},
      {"18446744073709551617", std::chars_format::general, std::errc{}, 18446744073709551617.0L,
       20},
      {"1.2e5000", std::chars_format::general, std::errc::result_out_of_range, 0, 8},
      {"1e-5000", std::chars_format::general, std::errc::result_out_of_range, 0, 7},
      {"0x10", std::chars_format::general, std::errc{}, 0, 1},
      {"1p-2", std::chars_format::hex, std::errc{}, 0.25L, 4},
      {"inf)", std::chars_format::hex, std::errc{}, HUGE_VALL, 3},
      {"ffffffffffffffff", std::chars_format::hex, std::errc{}, 0xffffffffffffffffp0L, 16},
      {" 1", std::chars_format::general, std::errc::invalid_argument, 0, 0},
      {"+1", std::chars_format::general, std::errc::invalid_argument, 0, 0},
      {"x", std::chars_format::general, std::errc::invalid_argument, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    long double value = 0;
    const char* end = c.text + std::strlen(c.text);
    const std::from_chars_result read = fromChars(c.text, end, value, c.format);
    EXPECT_EQ(c.error, read.ec);
    if (read.ec == std::errc::invalid_argument) continue;
    EXPECT_EQ(c.taken, static_cast<size_t>(read.ptr - c.text));
    EXPECT_EQ(c.value, value);
  }
}

}  // namespace
}  // namespace ornix
