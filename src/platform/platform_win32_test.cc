// The Windows side of the platform layer: the program's directory, the long
// time format of the user's locale, file names in the ANSI code page and
// their case, the kind of a file and file offsets beyond 4 GiB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/long_time.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

TEST(PlatformWin32Test, TheProgramDirectoryIsTheFolderOfTheModule) {
  const std::string dir = programDirectory("elsewhere\\ornix.exe");
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ('\\', dir.back());
  EXPECT_TRUE(std::filesystem::exists(dir + "unit_tests.exe")) << dir;
  // Neither the name the program was started by nor the current directory
  // changes it.
  test_support::TempFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  EXPECT_EQ(dir, programDirectory(nullptr));
  std::filesystem::current_path(before);
}

TEST(PlatformWin32Test, DrivesAndSeparatorsMakeAPathAbsolute) {
  struct Case {
    const char* path;
    bool absolute;
  };
  constexpr Case kCases[] = {
      {"C:\\logs\\users.ini", true}, {"d:/logs/users.ini", true},
      {"c:users.ini", true},         {"\\logs\\users.ini", true},
      {"/logs/users.ini", true},     {"\\\\gw\\share\\u.ini", true},
      {"users.ini", false},          {"groups\\users.ini", false},
      {"1:users.ini", false},        {"", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.absolute, isAbsolutePath(c.path));
  }
}

// The time of day as the user's locale writes it. The table holds the
// locales that `make check-windows` runs the tests in: British English with
// a 24-hour clock, and American English with a 12-hour one.
TEST(PlatformWin32Test, LongTimeInTheUsersLocale) {
  struct Case {
    const wchar_t* locale;
    const char* midnight;
    const char* morning;
    const char* evening;
  };
  constexpr Case kCases[] = {
      {L"en-GB", "00:00:00", "07:05:09", "19:05:09"},
      {L"en-US", "12:00:00 AM", "7:05:09 AM", "7:05:09 PM"},
  };
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_LT(0, GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH));
  for (const Case& c : kCases) {
    if (std::wstring_view(locale) != c.locale) continue;
    EXPECT_EQ(c.midnight, longTimeText(0, 0, 0));
    EXPECT_EQ(c.morning, longTimeText(7, 5, 9));
    EXPECT_EQ(c.evening, longTimeText(19, 5, 9));
    return;
  }
  FAIL() << "no expected times for the user's locale; add them to the table";
}

// A name with a character beyond ASCII, written in the ANSI code page as the
// settings files and the command line give it, reaches the file.
TEST(PlatformWin32Test, FileNamesAreInTheAnsiCodePage) {
  test_support::TempFolder folder;
  const std::wstring wide = std::filesystem::path(folder.path()).wstring() + L"caf\u00E9.log";
  std::FILE* made = _wfopen(wide.c_str(), L"wb");
  ASSERT_NE(nullptr, made);
  std::fputs("12345", made);
  std::fclose(made);
  char name[16] = {};
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"caf\u00E9.log", -1, name, sizeof name,
                      nullptr, &lost);
  if (lost) GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no e with acute accent";
  const std::string path = folder.path() + name;

  EXPECT_EQ(5, fileSizeOf(path));
  std::FILE* file = openForReading(path);
  ASSERT_NE(nullptr, file);
  std::fclose(file);
}

// Names that differ in the case of a letter beyond ASCII name one file, and
// their keys say so: the page names tell such records apart by them.
TEST(PlatformWin32Test, CaseKeysOfLettersBeyondAscii) {
  char lower[8] = {};
  char upper[8] = {};
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"caf\u00E9", -1, lower, sizeof lower, nullptr,
                      &lost);
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"CAF\u00C9", -1, upper, sizeof upper, nullptr,
                      &lost);
  if (lost) GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no e with acute accent";
  EXPECT_EQ(fileNameCaseKey(lower), fileNameCaseKey(upper));
  EXPECT_NE(fileNameCaseKey(lower), fileNameCaseKey("cafe"));

  test_support::TempFolder folder;
  std::FILE* made = std::fopen((folder.path() + lower).c_str(), "wb");
  ASSERT_NE(nullptr, made);
  std::fclose(made);
  EXPECT_EQ(0, fileSizeOf(folder.path() + upper));  // the same file
}

// What stands at a path, as the settings readers ask before opening it:
// devices (NUL; CON, where there is a console, which would read it) are no
// regular files.
TEST(PlatformWin32Test, TheKindOfAFile) {
  test_support::TempFolder folder;
  folder.write("ornix.ini", "[global]\n");
  std::filesystem::create_directory(folder.path() + "conf");
  struct Case {
    std::string path;
    FileKind kind;
  };
  const Case kCases[] = {
      {folder.path() + "ornix.ini", FileKind::kRegular},
      {folder.path() + "ORNIX.INI", FileKind::kRegular},
      {folder.path() + "conf", FileKind::kOther},
      {folder.path() + "none.ini", FileKind::kNone},
      {"NUL", FileKind::kOther},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.kind, fileKindOf(c.path));
  }
}

// Positions past 4 GiB, in a sparse file: the size from the file system and
// a seek there are 64-bit on Windows too.
TEST(PlatformWin32Test, OffsetsBeyondFourGibibytes) {
  test_support::TempFolder folder;
  const std::string path = folder.write("big.log", "");
  constexpr int64_t kSize = (int64_t{5} << 30) + 3;
  const int fd = _open(path.c_str(), _O_RDWR | _O_BINARY);
  ASSERT_LE(0, fd);
  ASSERT_EQ(0, _chsize_s(fd, kSize - 3));
  ASSERT_EQ(kSize - 3, _lseeki64(fd, 0, SEEK_END));
  ASSERT_EQ(3, _write(fd, "end", 3));
  _close(fd);

  EXPECT_EQ(kSize, fileSizeOf(path));
  std::FILE* file = openForReading(path);
  ASSERT_NE(nullptr, file);
  ASSERT_TRUE(seekTo(file, kSize - 3));
  char tail[4] = {};
  EXPECT_EQ(3u, std::fread(tail, 1, 3, file));
  EXPECT_STREQ("end", tail);
  EXPECT_FALSE(seekTo(file, -1));
  std::fclose(file);
}

}  // namespace
}  // namespace ornix
