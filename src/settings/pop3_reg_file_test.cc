/*
 * Checks the export parser on byte strings built here, and the file source on a temporary folder.
 * Accounts are flattened to one text each, so a whole result, with its order and empty fields, is
 * compared in one step. One long sample covers the key and value rules; two tables cover encodings
 * and odd input.
 */
#include "settings/pop3_reg_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace ornix {
namespace {

// Each account as "server|user|mbox".
std::vector<std::string> describe(const std::vector<pop3l>& accounts) {
  std::vector<std::string> texts;
  for (const pop3l& a : accounts) texts.push_back(a.server + "|" + a.user + "|" + a.mbox);
  return texts;
}

using Texts = std::vector<std::string>;

// The bytes the registry editor writes: a UTF-16LE byte-order mark, then the
// text in UTF-16LE.
std::string utf16le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // Low byte first: U+00F6 gives F6 00, and U+1F600 arrives here as the two units D83D DE00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Values of the table's own key, of a key below an account and of a key elsewhere must not reach
// an account. Account2 repeats mbox, where the later text wins, and gives server again as a dword,
// which must not clear the string. The hex value of Account4 runs over two lines; the second
// begins with neither quote nor bracket and is skipped.
constexpr std::string_view kRegedit4 =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3]\r\n"
    "\"server\"=\"not an account\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\Account1]\r\n"
    "\"server\"=\"pop.isp.example\"\r\n"
    "\"user\"=\"anna\"\r\n"
    "\"mbox\"=\"anna\"\r\n"
    "\"interval\"=dword:0000000a\r\n"
    "@=\"default value\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\Account1\\Filters]\r\n"
    "\"user\"=\"not an account either\"\r\n"
    "\r\n"
    "[hkey_local_machine\\software\\halvecraft\\tavrin\\pop3\\Account2]\r\n"
    "\"Server\"=\"POP.ISP.Example\"\r\n"
    "\"USER\"=\"bo\\\\ris \\\"b\\\"\"\r\n"
    "\"mbox\"=\"old\"\r\n"
    "\"mbox\"=\"boris\"\r\n"
    "\"server\"=dword:00000001\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Other\\Pop3\\Account3]\r\n"
    "\"server\"=\"elsewhere\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\Account4]\r\n"
    "\"server\"=\"pop.other.example\"\r\n"
    "\"mbox\"=hex(2):61,00,6e,00,\\\r\n"
    "  6e,00,61,00,00,00\r\n";

TEST(Pop3RegFileTest, ReadsTheAccountsOfARegedit4Export) {
  EXPECT_EQ((Texts{"pop.isp.example|anna|anna", "POP.ISP.Example|bo\\ris \"b\"|boris",
                   "pop.other.example||"}),
            describe(parsePop3Export(kRegedit4)));
}

// The user holds a two-byte letter and a character above U+FFFF, so the UTF-16 case also takes the
// surrogate pair branch. The UTF-8 text ends its lines with a bare newline, the UTF-16 one with
// CR-LF; both must read alike.
TEST(Pop3RegFileTest, ReadsBothFormatsInEveryEncoding) {
  const std::u16string version5 =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\Mail of Jörg]\r\n"
      u"\"server\"=\"pop.isp.example\"\r\n"
      u"\"user\"=\"j\u00f6rg \U0001F600\"\r\n"
      u"\"mbox\"=\"eva\"\r\n";
  const std::string utf8 =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\Mail of J\xC3\xB6rg]\n"
      "\"server\"=\"pop.isp.example\"\n"
      "\"user\"=\"j\xC3\xB6rg \xF0\x9F\x98\x80\"\n"
      "\"mbox\"=\"eva\"\n";
  const Texts expected = {"pop.isp.example|j\xC3\xB6rg \xF0\x9F\x98\x80|eva"};
  struct Case {
    std::string_view name;
    std::string bytes;
  };
  const Case kCases[] = {
      {"UTF-16LE", utf16le(version5)},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-8", utf8},
      {"REGEDIT4 in UTF-16LE", utf16le(u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\"
                                       u"Tavrin\\Pop3\\a]\n\"server\"=\"s\"\n")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Texts got = describe(parsePop3Export(c.bytes));
    // The last case has its own account with only a server; the others share one expectation.
    EXPECT_EQ(c.name.starts_with("REGEDIT4") ? Texts{"s||"} : expected, got);
  }
}

TEST(Pop3RegFileTest, OddInputGivesNoAccountsOrPartsOfThem) {
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\a]\n";
  struct Case {
    std::string bytes;
    Texts accounts;
  };
  // The header must match in case and stand on the first line, though blanks after it are trimmed.
  // An unclosed quote loses only its own line. A path ending in the backslash has no subkey name,
  // and the minus of a deletion breaks the prefix match. In FF FE R the odd byte is dropped, which
  // leaves no text. The unit D800 has no partner and comes out as EF BF BD, the UTF-8 form of
  // U+FFFD.
  const Case kCases[] = {
      {"", {}},
      {"REGEDIT5\n" + key + "\"server\"=\"s\"\n", {}},
      {"\nREGEDIT4\n" + key + "\"server\"=\"s\"\n", {}},
      {"regedit4\n" + key + "\"server\"=\"s\"\n", {}},
      {"REGEDIT4  \n" + key + "\"server\"=\"s\"\n", {"s||"}},
      {"REGEDIT4\n" + key, {"||"}},
      {"REGEDIT4\n" + key + "\"server\"=\"unclosed\n\"user\"=\"u\"\n", {"|u|"}},
      {"REGEDIT4\n" + key + "\"server\" = \"spaced\"\n", {"spaced||"}},
      {"REGEDIT4\n" + key + "\"server\"=-\n\"mbox\"=hex:41,42\n", {"||"}},
      {"REGEDIT4\n" + key + "\"server\"=\"one\"\n" + key + "\"user\"=\"u\"\n", {"one|u|"}},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\]\n\"server\"=\"s\"\n",
       {}},
      {"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\a]\n", {}},
      {"REGEDIT4\n\"server\"=\"before any key\"\n", {}},
      {std::string("\xFF\xFE", 2) + "R", {}},
      {utf16le(u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\a]\n"
               u"\"user\"=\"\xD800x\"\n"),
       {"|\xEF\xBF\xBDx|"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.accounts, describe(parsePop3Export(c.bytes)));
  }
}

TEST(Pop3RegFileTest, TheFileSourceReadsItsFile) {
  test_support::TempFolder folder;
  const std::string path = folder.write("pop3.reg", kRegedit4);
  EXPECT_EQ(describe(parsePop3Export(kRegedit4)),
            describe(Pop3RegFileSource(path).readAccounts()));
  EXPECT_EQ(Texts{}, describe(Pop3RegFileSource(folder.path() + "none.reg").readAccounts()));
  // A folder in place of a file must give no accounts either.
  EXPECT_EQ(Texts{}, describe(Pop3RegFileSource(folder.path()).readAccounts()));
}

}  // namespace
}  // namespace ornix
