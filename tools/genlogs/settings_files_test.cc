/*
 * Checks the settings files by rendering them to strings and reading them back. The group files
 * are held against the Names they came from and against the byte limits of the reading program.
 * The POP3 accounts are held against a mail log written from the same Names, so a change to one
 * writer alone shows up here. The main file is compared by whole lines, with different logs
 * switched on.
 */
#include "genlogs/settings_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "genlogs/log_test_util.h"
#include "genlogs/mail_log.h"

namespace ornix::genlogs {
namespace {

// The sections of an INI text in file order, each with its key=value lines.
using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

// Comment lines, lines without "=" and entries before the first header are dropped. A line is
// split at its first "=", so a value may hold more of them. Quotes stay part of keys and values,
// which matters for pop3.reg.
std::vector<Section> readIni(const std::string& text) {
  std::vector<Section> sections;
  bool tidy = false;
  for (std::string_view line : testing::splitLines(text, "\n", tidy)) {
    if (line.starts_with("[")) {
      sections.push_back({std::string(line.substr(1, line.rfind(']') - 1)), {}});
    } else if (!line.starts_with(";") && line.find('=') != std::string_view::npos &&
               !sections.empty()) {
      const size_t eq = line.find('=');
      sections.back().second.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
  }
  return sections;
}

// Runs one writer on a TextOut with LF line ends and returns the text it produced.
template <typename Write>
std::string render(Write write) {
  std::string text;
  TextOut out(&text, false);
  write(out);
  // The text sits in the buffer until a flush. The destructor would flush only after the return
  // value has been made, so the result could miss it.
  out.flush();
  return text;
}

// The program reads the member names of a section and the section names of
// a file up to 16384 bytes, each name with a byte, and one more.
size_t readBytes(const std::vector<std::string>& names) {
  // For example, the names "ab" and "c" take 1 + 3 + 2 = 6 bytes.
  size_t bytes = 1;
  for (const std::string& n : names) bytes += n.size() + 1;
  return bytes;
}

// Reads every section back and collects the keys in a multiset, so that a member listed twice,
// even in two parts of one department, is seen.
TEST(SettingsFilesTest, GroupFilesListTheirMembersOnceWithinWhatTheProgramReads) {
  struct Case {
    const char* file;
    uint32_t clients, logins;
    std::string_view last;  // the group of the clients no section names
  };
  // 20000 logins put thousands of members in a department, which tests the byte limit of a
  // section; 3000 addresses make 12 floors.
  const Case kCases[] = {{"users.ini", 10, 20000, "Everyone else"},
                         {"ip.ini", 3000, 10, "Other computers"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const Names names(c.clients, c.logins, 10);
    const bool users = std::string_view(c.file) == "users.ini";
    const std::vector<Section> sections = readIni(
        render([&](TextOut& out) { users ? writeUsersIni(names, out) : writeIpIni(names, out); }));
    ASSERT_LT(2u, sections.size());
    // The last group must come at the end and stay empty, as it takes whoever no section names.
    EXPECT_EQ(c.last, sections.back().first);
    EXPECT_TRUE(sections.back().second.empty());
    std::vector<std::string> sectionNames;
    std::multiset<std::string> members;
    for (const auto& [name, entries] : sections) {
      sectionNames.push_back(name);
      std::vector<std::string> keys;
      for (const auto& [key, alias] : entries) {
        EXPECT_FALSE(alias.empty()) << key;
        keys.push_back(key);
        members.insert(key);
      }
      EXPECT_GT(16384u, readBytes(keys)) << name;
    }
    EXPECT_GT(16384u, readBytes(sectionNames));
    const uint32_t count = users ? names.logins() : names.clients();
    uint32_t listed = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name(users ? names.login(i) : names.address(i));
      ASSERT_GE(1u, members.count(name)) << name;
      listed += static_cast<uint32_t>(members.count(name));
    }
    // Each known name occurs at most once, so equal totals mean that the file holds no key from
    // outside Names.
    EXPECT_EQ(members.size(), listed);
    // Most are in a group; some are left to the last one.
    EXPECT_LT(count * 3 / 4, listed);
    // One login in five is left out, so 16000 of 20000 are listed, above the bound of 15000; for
    // the addresses it is 2700 of 3000, above 2250.
    EXPECT_GT(count, listed);
  }
}

// Collects the accounts of pop3.reg, checks that their mailboxes are sections of mail.ini, then
// looks up the POP3 lines of a mail log among them.
TEST(SettingsFilesTest, Pop3AccountsMatchTheMailLogsPop3Lines) {
  const Names names(300, 80, 10);
  const std::vector<Section> reg = readIni(render([&](TextOut& out) { writePop3Reg(names, out); }));
  std::set<std::pair<std::string, std::string>> accounts;  // (server, user)
  std::set<std::string> mailboxes;
  for (const auto& [key, values] : reg) {
    std::map<std::string, std::string> v(values.begin(), values.end());
    // The top key of the export has no values of its own and is passed over.
    if (!v.count("\"user\"")) continue;
    EXPECT_EQ(R"("pop.isp.example")", v["\"server\""]);
    accounts.insert({"pop.isp.example", v["\"user\""]});
    mailboxes.insert(v["\"mbox\""]);
  }
  // Guards against a pass on an empty or nearly empty export.
  ASSERT_LT(10u, accounts.size());
  const std::vector<Section> mailIni =
      readIni(render([&](TextOut& out) { writeMailIni(names, out); }));
  std::set<std::string> users;
  // The mailbox values still carry their quotes, so the section names get quotes too.
  for (const auto& section : mailIni) users.insert("\"" + section.first + "\"");
  for (const std::string& mbox : mailboxes) EXPECT_TRUE(users.count(mbox)) << mbox;

  std::string log;
  {
    // The inner scope ends the TextOut, whose destructor flushes the last block into the log
    // before it is read.
    TextOut out(&log, false);
    writeMailLog({5, 400}, names, TimeSpan(20801, 7), out);
  }
  bool tidy = false;
  int office = 0;
  for (std::string_view line : testing::splitLines(log, "\n", tidy)) {
    const size_t server = line.find("from server \"");
    if (server == std::string_view::npos) continue;
    // 13 is the length of the searched text up to and including its opening quote, so the name
    // runs from there to the next quote; 15 below does the same for the user name.
    std::string name(line.substr(server + 13, line.find('"', server + 13) - server - 13));
    // The server name is compared without regard to case. The cast to unsigned char is needed
    // because tolower is undefined for negative values.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t user = line.find("with username \"") + 15;
    const std::string account =
        "\"" + std::string(line.substr(user, line.find('"', user) - user)) + "\"";
    if (name == "pop.isp.example") {
      ++office;
      EXPECT_TRUE(accounts.count({name, account})) << line;
    }
  }
  // Without enough matching lines the lookups above would prove nothing.
  EXPECT_LT(10, office);
}

TEST(SettingsFilesTest, MainSettingsFileNamesTheSetAndItsSpan) {
  struct Case {
    bool http, dial, mail;
    std::vector<std::string> lines;   // lines the file holds
    std::vector<std::string> absent;  // lines it must not hold
  };
  const Case kCases[] = {
      {true, true, true, {"http=1", "dial=1", "mail=1"}, {"http=0", "dial=0", "mail=0"}},
      {false, false, true, {"http=0", "dial=0", "mail=1"}, {"http=1", "dial=1", "mail=0"}},
  };
  for (const Case& c : kCases) {
    OrnixIniOptions o;
    o.folder = "/data/set/";
    // Day 20801 after 1 January 1970 is 14 December 2026; seven whole days from there end at
    // 23:59:59 on 20 December, as expected below.
    o.span = TimeSpan(20801, 7);
    o.http = c.http;
    o.dial = c.dial;
    o.mail = c.mail;
    const std::string text = render([&](TextOut& out) { writeOrnixIni(o, out); });
    std::vector<std::string> lines = c.lines;
    // These lines do not depend on which logs are switched on, so they are added to a copy of each
    // case's own lines.
    for (const char* always : {"LogDirectory=/data/set/", "errors=/data/set/errors.log",
                               "outputDirectory=/data/set/report/", "begin=14.12.2026 00:00:00",
                               "end=20.12.2026 23:59:59", "login=*", "ip=*", "users=users.ini",
                               "ip=ip.ini", "mail=mail.ini", "pop3=pop3.reg"}) {
      lines.push_back(always);
    }
    for (const std::string& line : lines) {
      // The line ends on both sides make this a match of a whole line: "mail=1" is not found in a
      // longer line that merely contains it.
      EXPECT_NE(std::string::npos, text.find("\n" + line + "\n")) << line;
    }
    for (const std::string& line : c.absent) {
      EXPECT_EQ(std::string::npos, text.find("\n" + line + "\n")) << line;
    }
  }
}

}  // namespace
}  // namespace ornix::genlogs
