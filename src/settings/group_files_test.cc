/*
 * Checks the group files at two levels. The first two tests parse INI text in memory and hand it
 * to addGroups or addMailboxUsers; the others write real files into a temporary folder and let
 * readSettingsFile find them through readSet. Both describe overloads flatten the results into
 * strings, so that names, members and their order are compared in one go.
 */
#include "settings/group_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "settings/run_settings.h"
#include "settings/settings_file.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

// Each group as "name: member=alias member=alias".
std::vector<std::string> describe(const std::vector<GroupStat*>& groups) {
  std::vector<std::string> texts;
  for (const GroupStat* group : groups) {
    std::string text(group->name.view());
    text += ':';
    for (const ClientStat* member : group->members) {
      text += ' ';
      text += member->name.view();
      text += '=';
      text += member->alias.view();
    }
    texts.push_back(text);
  }
  return texts;
}

// Each user as "name: address address".
std::vector<std::string> describe(const MailAddressMap& map) {
  std::vector<std::string> texts;
  for (const MailboxUser& user : map) {
    std::string text(user.userName.view());
    text += ':';
    for (const std::string& address : user.addresses) {
      text += ' ';
      text += address;
    }
    texts.push_back(text);
  }
  return texts;
}

using Texts = std::vector<std::string>;

TEST(GroupFilesTest, SectionsBecomeGroupsOfPlaceholderMembers) {
  struct Case {
    std::string text;
    Texts groups;
  };
  // An empty alias drops its member but not the group. Keys and sections match without case, so
  // john after John is ignored, and so is the second [office] with its boris. In the last row
  // 70-character names shrink to 63 and the 200-character alias to 127; IniFile does not make
  // these cuts, since it allows a value 2047 characters.
  const Case kCases[] = {
      {"[Office]\njohn=John Smith\nmary=Mary Brown\n[Lab]\nboris=Boris\n",
       {"Office: john=John Smith mary=Mary Brown", "Lab: boris=Boris"}},
      {"[Office]\njohn=\nmary=Mary\n", {"Office: mary=Mary"}},
      {"[Office]\nJohn=J.\njohn=Jim\n", {"Office: John=J."}},
      {"[Office]\nanna=Anna\n[Empty]\n; nobody yet\n[office]\nboris=Boris\n",
       {"Office: anna=Anna", "Empty:"}},
      {"anna=Anna\n; no sections\n", {}},
      {"", {}},
      {"[" + std::string(70, 'G') + "]\n" + std::string(70, 'm') + "=" + std::string(200, 'a'),
       {std::string(63, 'G') + ": " + std::string(63, 'm') + "=" + std::string(127, 'a')}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    StatsStore store;
    addGroups(IniFile(c.text), store, ClientList::kUsers);
    EXPECT_EQ(c.groups, describe(store.userGroups()));
    // The groups must land in the list asked for and not in the other.
    EXPECT_TRUE(store.computerGroups().empty());
  }
}

TEST(GroupFilesTest, MailboxSectionsBecomeUsersWithAddresses) {
  MailAddressMap map;
  // The empty third entry gives no address, and one address may stand under two users, its letter
  // case kept. A section without entries still makes a user, here chen.
  addMailboxUsers(IniFile("[anna]\n1=anna@office.example\n2=Anna.K@Office.Example\n3=\n"
                          "[boris]\naddress=boris@office.example\nmore=anna@office.example\n"
                          "[chen]\n"),
                  map);
  EXPECT_EQ((Texts{"anna: anna@office.example Anna.K@Office.Example",
                   "boris: boris@office.example anna@office.example", "chen:"}),
            describe(map));
}

// A settings set in a folder of its own, read the way a run reads it.
struct ReadResult {
  LoadStatus status;
  Texts userGroups;
  Texts computerGroups;
  Texts mailUsers;
  std::string messages;
};

// mailBefore sets the mail switch as it stands before the settings file is read. The store and the
// map are local, so each call starts empty and can be repeated on the same folder.
ReadResult readSet(const test_support::TempFolder& folder, int32_t mailBefore) {
  RunSettings settings;
  settings.scan.currentYear = 2026;
  settings.ini = folder.path() + "ornix.ini";
  settings.scan.mail = mailBefore != 0;
  StatsStore store;
  MailAddressMap map;
  ReadResult r;
  Diagnostics diagnostics;
  InputFiles inputs;
  // The folder given here does not exist, so the group files can only be found beside the settings
  // file or under the names it gives.
  r.status = readSettingsFile("/nonexistent/", settings, store, map, inputs, diagnostics);
  r.messages = diagnostics.text();
  r.userGroups = describe(store.userGroups());
  r.computerGroups = describe(store.computerGroups());
  r.mailUsers = describe(map);
  return r;
}

TEST(GroupFilesTest, TheSettingsFileReadsTheGroupFilesBesideIt) {
  test_support::TempFolder folder;
  folder.write("ornix.ini", "[report]\nmail=0\n");
  folder.write("users.ini", "[Office]\nanna=Anna\n");
  folder.write("ip.ini", "[Floor 1]\n10.0.0.11=Desk 11\n");
  folder.write("mail.ini", "[anna]\n1=anna@office.example\n");
  // The switch is on beforehand, so mail.ini is read in spite of mail=0.
  const ReadResult r = readSet(folder, 1);
  EXPECT_EQ(LoadStatus::kLoaded, r.status);
  EXPECT_EQ(Texts{"Office: anna=Anna"}, r.userGroups);
  EXPECT_EQ(Texts{"Floor 1: 10.0.0.11=Desk 11"}, r.computerGroups);
  EXPECT_EQ(Texts{"anna: anna@office.example"}, r.mailUsers);
  EXPECT_EQ("", r.messages);
}

TEST(GroupFilesTest, TheMailboxFileIsReadOnlyWithTheMailSwitchOn) {
  struct Case {
    std::string_view report;  // the [report] section of the settings file
    int32_t mailBefore;       // the switch after the first pass over the words
    bool mailFilePresent;
    bool read;                // whether the file is looked for
  };
  // A switch that is already on wins over mail=0. Starting from off, mail=1 or no mail line has
  // the file read, while mail=0 and mail=2 leave it alone, so that its absence is not reported
  // either.
  constexpr Case kCases[] = {
      {"mail=0", 0, true, false},  {"mail=0", 0, false, false}, {"mail=2", 0, false, false},
      {"mail=0", 1, true, true},   {"mail=1", 0, true, true},   {"", 0, true, true},
      {"mail=0", 1, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.report) + (c.mailFilePresent ? " present" : " absent") +
                 " mail before " + std::to_string(c.mailBefore));
    test_support::TempFolder folder;
    folder.write("ornix.ini", "[report]\n" + std::string(c.report) + "\n");
    // Empty but present, so that no message about these two mixes with the one expected for
    // mail.ini.
    folder.write("users.ini", "");
    folder.write("ip.ini", "");
    if (c.mailFilePresent) folder.write("mail.ini", "[anna]\n1=anna@office.example\n");
    const ReadResult r = readSet(folder, c.mailBefore);
    const bool counted = c.read && c.mailFilePresent;
    EXPECT_EQ(counted ? Texts{"anna: anna@office.example"} : Texts{}, r.mailUsers);
    const std::string missing = "Error: file " + folder.path() +
                                "mail.ini not found! Email addresses processing as separated "
                                "users.\n\n";
    EXPECT_EQ(c.read && !c.mailFilePresent ? missing : "", r.messages);
  }
}

TEST(GroupFilesTest, MissingGroupFilesNameTheFileLookedFor) {
  test_support::TempFolder folder;
  std::filesystem::create_directory(folder.path() + "groups");
  folder.write("ornix.ini",
               "[report]\nmail=0\n[inifiles]\nusers=groups/people.ini\nip=computers.ini\n");
  ReadResult r = readSet(folder, 0);
  // The messages give the names as written under [inifiles], without the settings folder, users
  // first.
  EXPECT_EQ(
      "Error: file groups/people.ini not found! All users options ignored.\n\n"
      "Error: file computers.ini not found! All users options ignored.\n\n",
      r.messages);

  folder.write("ornix.ini", "[report]\nmail=0\n");
  folder.write("users.ini", "[Office]\nanna=Anna\n");
  // Without [inifiles] the default names apply, and the missing ip.ini does not keep users.ini
  // from being read.
  r = readSet(folder, 0);
  EXPECT_EQ("Error: file ip.ini not found! All users options ignored.\n\n", r.messages);
  EXPECT_EQ(Texts{"Office: anna=Anna"}, r.userGroups);
}

TEST(GroupFilesTest, InifilesNamesAreJoinedToTheSettingsDirectory) {
  test_support::TempFolder folder;
  test_support::TempFolder other;
  std::filesystem::create_directory(folder.path() + "groups");
  folder.write("groups/people.ini", "[Office]\nanna=Anna\n");
  other.write("addresses.ini", "[Lab]\n10.0.0.14=Lab PC\n");
  // The users name is relative to the settings folder; the ip name is the full path of a file in
  // another folder and must be found there.
  folder.write("ornix.ini", "[report]\nmail=0\n[inifiles]\nusers=groups/people.ini\nip=" +
                                other.path() + "addresses.ini\n");
  const ReadResult r = readSet(folder, 0);
  EXPECT_EQ(Texts{"Office: anna=Anna"}, r.userGroups);
  EXPECT_EQ(Texts{"Lab: 10.0.0.14=Lab PC"}, r.computerGroups);
  EXPECT_EQ("", r.messages);
}

}  // namespace
}  // namespace ornix
