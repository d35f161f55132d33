/*
 * Feeds small INI texts to IniFile and compares what the lookups, typed reads and lists give back;
 * the last test goes through loadIniFile with real files. Fallbacks such as 7, -1 and "-" differ
 * from every valid value in their tables, which tells a fallback from a parsed value. fillNameList
 * builds names that end right at the list limit or one byte past it.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

std::vector<std::string> entryTexts(const IniFile& ini, std::string_view section) {
  std::vector<std::string> texts;
  for (const IniEntry& e : ini.entries(section)) texts.push_back(e.key + "=" + e.value);
  return texts;
}

TEST(IniFileTest, ValuesOfKeys) {
  struct Case {
    std::string_view text;
    std::string_view section, key;
    const char* value;  // nullptr: the key is absent
  };
  // An absent key gives nullptr, an empty value does not. In the rows with [S] the repeated
  // section is skipped whole, so even its new key j is absent. An unclosed "[s" is no header, so
  // k=v still belongs to [t].
  const Case kCases[] = {
      {"[s]\nk=v", "s", "k", "v"},
      {"[Global]\nLogDirectory=v", "GLOBAL", "logdirectory", "v"},
      {"[s]\n \t k \t= \t v w \t \n", "s", "k", "v w"},
      {"[s]\nk=\"a b\"", "s", "k", "a b"},
      {"[s]\nk='a b'", "s", "k", "a b"},
      {"[s]\nk= \" a \" ", "s", "k", " a "},
      {"[s]\nk=\"a b'", "s", "k", "\"a b'"},
      {"[s]\nk=\"\"x\"\"", "s", "k", "\"x\""},
      {"[s]\nk=\"", "s", "k", "\""},
      {"[s]\nk=\"\"", "s", "k", ""},
      {"[s]\nk=a=b", "s", "k", "a=b"},
      {"[s]\nk=a ; not a comment", "s", "k", "a ; not a comment"},
      {"[s]\n;k=v", "s", "k", nullptr},
      {"[s]\n  ;k=v\nk=w", "s", "k", "w"},
      {"[s]\nk=1\nK=2", "s", "k", "1"},
      {"[s]\nk=\nk=2", "s", "k", ""},
      {"[s]\nk\nk=v", "s", "k", "v"},
      {"[s]\n=v", "s", "", nullptr},
      {"k=v\n[s]\n", "s", "k", nullptr},
      {"[s]\r\nk=v\r\n", "s", "k", "v"},
      {"\xEF\xBB\xBF[s]\nk=v", "s", "k", "v"},
      {"[s]\nk=1\n[other]\n[S]\nk=2\nj=3", "s", "k", "1"},
      {"[s]\nk=1\n[other]\n[S]\nk=2\nj=3", "s", "j", nullptr},
      {"[a]b] tail\nk=v", "a]b", "k", "v"},
      {"[t]\n[s\nk=v", "t", "k", "v"},
      {"[t]\nk=v", "s", "k", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const IniFile ini(c.text);
    const std::string* value = ini.find(c.section, c.key);
    if (c.value == nullptr) {
      EXPECT_EQ(nullptr, value);
    } else {
      // Ends the test here rather than follow a null pointer below.
      ASSERT_NE(nullptr, value);
      EXPECT_EQ(c.value, *value);
    }
  }
}

TEST(IniFileTest, AValueKeepsAtMost2047Characters) {
  for (const std::size_t size : {std::size_t{2047}, std::size_t{2048}, std::size_t{5000}}) {
    SCOPED_TRACE(size);
    // With its quotes the first value is 2049 characters long and still comes back whole, so the
    // cut is made after unquoting.
    const IniFile ini("[s]\nk=\"" + std::string(size, 'x') + "\"\n");
    EXPECT_EQ(std::string(2047, 'x'), ini.readString("s", "k", ""));
  }
}

TEST(IniFileTest, WholeNumbers) {
  struct Case {
    std::string_view line;
    int32_t value;
  };
  // Trailing letters, a fraction, a bare 0x, an empty value and a number past 32 bits all give the
  // fallback; nothing is clamped or read in part.
  constexpr Case kCases[] = {
      {"kb=0x400", 1024}, {"kb=0X400", 1024}, {"kb=$400", 1024},    {"kb=2048", 2048},
      {"kb=-5", -5},      {"kb=\"512\"", 512}, {"kb=1k", 7},        {"kb=", 7},
      {"kb=1.5", 7},      {"kb=0x", 7},       {"kb=99999999999", 7}, {"other=1", 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const IniFile ini("[report]\n" + std::string(c.line));
    EXPECT_EQ(c.value, ini.readInteger("report", "kb", 7));
  }
}

TEST(IniFileTest, DateTimes) {
  const double fallback = -1;
  struct Case {
    std::string_view line;
    double value;
  };
  // A date without a year takes 2026 from the call, and the year 99 becomes 1999. A day that does
  // not exist, 31 February, gives the fallback instead of rolling into March.
  const Case kCases[] = {
      {"begin=1.04.2000 23:00:05", encodeDateTime(2000, 4, 1, 23, 0, 5, 0)},
      {"begin=1.04", encodeDateTime(2026, 4, 1, 0, 0, 0, 0)},
      {"begin=1.04.99", encodeDateTime(1999, 4, 1, 0, 0, 0, 0)},
      {"begin=31.02.2000", fallback},
      {"begin=", fallback},
      {"begin=tomorrow", fallback},
      {"end=1.04.2000", fallback},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const IniFile ini("[report]\n" + std::string(c.line));
    EXPECT_EQ(c.value, ini.readDateTime("report", "begin", 2026, fallback));
  }
}

TEST(IniFileTest, SectionNamesInFileOrderEachOnce) {
  // The unnamed section is left out, and [office] counts as a repeat of [Office], which keeps its
  // spelling and its place.
  const IniFile ini(
      "k=before any section\n[Office]\na=1\n[]\nb=2\n[Lab]\n[office]\nc=3\n[Store Room]\n");
  EXPECT_EQ((std::vector<std::string>{"Office", "Lab", "Store Room"}), ini.sectionNames());
  EXPECT_EQ(std::vector<std::string>{}, IniFile("").sectionNames());
  EXPECT_EQ(std::vector<std::string>{}, IniFile("k=v\n; [s]\n").sectionNames());
}

TEST(IniFileTest, EntriesAreDistinctKeysWithNonEmptyValues) {
  // John comes before john and wins, and '' is empty once unquoted. The second mary changes
  // neither the value nor the position of the first.
  const IniFile ini(
      "[g]\nmary=Mary\nJohn=J.\njohn=Jim\nempty=\nnoequals\nquoted=''\nmary=again\nzed = Z \n");
  EXPECT_EQ((std::vector<std::string>{"mary=Mary", "John=J.", "zed=Z"}), entryTexts(ini, "g"));
  EXPECT_EQ(std::vector<std::string>{}, entryTexts(ini, "absent"));
}

// 163 names of 99 characters take 100 bytes of the list each; with the
// final byte that leaves room for one more name of at most 82 characters.
// The names are section names, or keys of section [s]; a short name follows
// the last one.
std::string fillNameList(bool sections, std::size_t lastSize) {
  const auto line = [sections](const std::string& name) {
    return sections ? "[" + name + "]\n" : name + "=v\n";
  };
  std::string text = sections ? "" : "[s]\n";
  // The numbers 100 to 262 have three digits, so each name is 99 characters long and differs from
  // the rest.
  for (int i = 0; i < 163; ++i) text += line(std::to_string(100 + i) + std::string(96, 'a'));
  // After a refused 83-character name, "short" would still have room, so its absence shows that
  // the list ends at the first misfit.
  return text + line(std::string(lastSize, 'z')) + line("short");
}

TEST(IniFileTest, NameListsFit16384Bytes) {
  struct Case {
    std::size_t lastSize;
    bool lastListed;
  };
  // The 163 names use 16300 bytes: 82 + 2 more make exactly 16384, 83 + 2 make 16385.
  constexpr Case kCases[] = {{82, true}, {83, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lastSize);
    const std::vector<std::string> sections = IniFile(fillNameList(true, c.lastSize))
                                                  .sectionNames();
    ASSERT_EQ(c.lastListed ? 164u : 163u, sections.size());
    if (c.lastListed) {
      EXPECT_EQ(std::string(c.lastSize, 'z'), sections.back());
    }

    const std::vector<IniEntry> entries =
        IniFile(fillNameList(false, c.lastSize)).entries("s");
    ASSERT_EQ(c.lastListed ? 164u : 163u, entries.size());
    if (c.lastListed) {
      EXPECT_EQ(std::string(c.lastSize, 'z'), entries.back().key);
    }
  }
}

TEST(IniFileTest, KeysWithEmptyValuesStillTakeRoomInTheKeyList) {
  std::string text = "[s]\n";
  for (int i = 0; i < 163; ++i) text += std::string(96, 'k') + std::to_string(100 + i) + "=\n";
  // One character too long for the room left. Were the keys with empty values not counted, this
  // one would be listed and the count below would be 1.
  text += std::string(83, 'z') + "=v\n";
  EXPECT_EQ(0u, IniFile(text).entries("s").size());
  // A key past the list can still be read by name.
  EXPECT_EQ("v", IniFile(text).readString("s", std::string(83, 'z'), ""));
}

TEST(IniFileTest, LoadReportsMissingUnreadableAndRefusedFiles) {
  test_support::TempFolder folder;
  const std::string path = folder.write("a.ini", "[s]\nk=v\n");
  std::filesystem::create_directory(folder.path() + "dir.ini");
  // Sparse files just over and exactly at the size limit.
  folder.write("huge.ini", "[s]\nk=v\n");
  // The valid text at the front would give "v" if a refused file were still parsed in part.
  std::filesystem::resize_file(folder.path() + "huge.ini", kMaxSettingsBytes + 1);
  folder.write("limit.ini", "[s]\nk=v\n");
  // The added zero bytes form one more line without "=", which the parser skips.
  std::filesystem::resize_file(folder.path() + "limit.ini", kMaxSettingsBytes);
  struct Case {
    std::string path;
    LoadStatus status;
    std::string value;
  };
  const Case kCases[] = {
      {path, LoadStatus::kLoaded, "v"},
      {folder.path() + "none.ini", LoadStatus::kMissing, "-"},
      {folder.path() + "none/a.ini", LoadStatus::kMissing, "-"},
      {folder.path() + "dir.ini", LoadStatus::kNotAFile, "-"},
      {"/dev/zero", LoadStatus::kNotAFile, "-"},  // would never end
      {folder.path() + "huge.ini", LoadStatus::kTooLarge, "-"},
      {folder.path() + "limit.ini", LoadStatus::kLoaded, "v"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    // Starts with a value, so that "-" shows the old contents are gone after a failed load.
    IniFile ini("[s]\nk=old\n");
    EXPECT_EQ(c.status, loadIniFile(c.path, ini));
    EXPECT_EQ(c.value, ini.readString("s", "k", "-"));
  }
}

}  // namespace
}  // namespace ornix
