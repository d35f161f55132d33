/*
 * Renders each settings file line by line into a TextOut. Whoever passes the same Names here and
 * to the log writers gets files that agree with the logs. The two group files gather their members
 * in vectors and pass them to one section writer, which splits long sections; the other files
 * write their lines directly. In both group files the catch-all group comes last, as a header with
 * no members.
 */
#include "genlogs/settings_files.h"

#include <array>
#include <string_view>
#include <vector>

namespace ornix::genlogs {
namespace {

constexpr std::array<std::string_view, 5> kDepartments = {"Management", "Sales", "Engineering",
                                                          "Support", "Accounts"};

// The program reads the member names of a section up to 16384 bytes (each
// name and a byte, and a byte); keep well within that.
constexpr size_t kSectionKeyBytes = 15000;

// The program reads the section names of a file up to the same size.
constexpr uint32_t kMaxFloors = 1000;

// The pieces are copied into the TextOut before the call returns, so a caller may pass temporaries
// such as a joined string. Pieces left out are empty and write nothing.
void line(TextOut& out, std::string_view a, std::string_view b = {}, std::string_view c = {},
          std::string_view d = {}) {
  out.write(a);
  out.write(b);
  out.write(c);
  out.write(d);
  out.endLine();
}

struct Member {
  std::string key;
  std::string alias;
};

// Writes `members` as the section `name`, going on in "name 2", "name 3"
// when the keys pass kSectionKeyBytes.
void writeSections(TextOut& out, std::string_view name, const std::vector<Member>& members) {
  // Counts each key and one byte for it; the alias does not count.
  size_t bytes = 0;
  int part = 1;
  line(out, "[", name, "]");
  for (const Member& m : members) {
    // Tested before the member is written, so the member that would pass the limit opens the next
    // section. With 14995 bytes counted, a key of 4 still fits (15000), while a key of 5 (15001)
    // goes on in part 2.
    if (bytes + m.key.size() + 1 > kSectionKeyBytes) {
      bytes = 0;
      line(out, "[", name, " ", std::to_string(++part) + "]");
    }
    bytes += m.key.size() + 1;
    line(out, m.key, "=", m.alias);
  }
  out.endLine();
}

}  // namespace

void writeUsersIni(const Names& names, TextOut& out) {
  line(out, "; User groups of a generated log set: login=display name. The logins that");
  line(out, "; no section names fall into the last group.");
  out.endLine();
  std::vector<std::vector<Member>> groups(kDepartments.size());
  for (uint32_t l = 0; l < names.logins(); ++l) {
    if (l % 5 == 4) continue;
    // Three neighbouring logins share a department: 0 to 2 go to Management, 3 and 5 to Sales (4
    // is left out), and 15 starts again at Management.
    groups[l / 3 % groups.size()].push_back({std::string(names.login(l)), names.displayName(l)});
  }
  for (size_t g = 0; g < groups.size(); ++g) writeSections(out, kDepartments[g], groups[g]);
  line(out, "[Everyone else]");
}

void writeIpIni(const Names& names, TextOut& out) {
  line(out, "; Computer groups of a generated log set: address=display name, one group");
  line(out, "; per 250 addresses. The addresses that no section names fall into the last");
  line(out, "; group.");
  out.endLine();
  std::vector<Member> floor;
  // c / 250 is the floor counted from 0, so addresses from index 250000 on get no section and fall
  // into the last group.
  for (uint32_t c = 0; c < names.clients() && c / 250 < kMaxFloors; ++c) {
    if (c % 10 != 9)
      floor.push_back({std::string(names.address(c)), "Desk " + std::to_string(c + 1)});
    // Stands outside the test above because the address that closes a floor may itself be left
    // out. With 260 clients, floor 2 closes at c = 259, which has no member line; without the
    // second condition that partial floor would be lost.
    if (c % 250 == 249 || c + 1 == names.clients()) {
      writeSections(out, "Floor " + std::to_string(c / 250 + 1), floor);
      floor.clear();
    }
  }
  line(out, "[Other computers]");
}

void writeMailIni(const Names& names, TextOut& out) {
  line(out, "; Mail addresses of each user of a generated log set: one section per user,");
  line(out, "; one numbered line per address.");
  out.endLine();
  for (uint32_t l = 0; l < names.mailUsers(); ++l) {
    line(out, "[", names.login(l), "]");
    line(out, "1=", names.mailAddress(l));
    const std::string second = names.secondMailAddress(l);
    if (!second.empty()) line(out, "2=", second);
    out.endLine();
  }
}

void writePop3Reg(const Names& names, TextOut& out) {
  constexpr std::string_view kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3";
  line(out, "REGEDIT4");
  out.endLine();
  line(out, kKey, "]");
  out.endLine();
  uint32_t account = 0;
  for (uint32_t l = 0; l < names.mailUsers(); ++l) {
    if (!names.hasPop3Account(l)) continue;
    // Accounts are numbered from 1 without gaps, whatever the user's index: if only users 0 and 2
    // have one, they become Account1 and Account2.
    line(out, kKey, "\\Account", std::to_string(++account) + "]");
    line(out, "\"server\"=\"", kPop3Server, "\"");
    line(out, "\"user\"=\"", kPop3Prefix, std::string(names.login(l)) + "\"");
    line(out, "\"mbox\"=\"", names.login(l), "\"");
    line(out, "\"interval\"=dword:0000000a");
    out.endLine();
  }
}

void writeOrnixIni(const OrnixIniOptions& o, TextOut& out) {
  char begin[32];
  char end[32];
  // Both views point into the local buffers above, which must live until the begin and end lines
  // are written.
  const std::string_view first(begin, formatSettingsDate(o.span.first(), begin));
  const std::string_view last(end, formatSettingsDate(o.span.last(), end));
  line(out, "; Main settings file of a generated log set (genlogs). Run:");
  line(out, ";     ornix ini=", o.folder, "ornix.ini full");
  line(out, "; (without \"full\" when a log was left out).");
  out.endLine();
  line(out, "[global]");
  line(out, "LogDirectory=", o.folder);
  line(out, "http=http.log");
  line(out, "dial=dial.log");
  line(out, "mail=mail.log");
  line(out, "errors=", o.folder, "errors.log");
  line(out, "scanmode=full");
  // Reuses the folder's own last character as the separator, so "/data/set/" gives
  // "/data/set/report/". The folder must not be empty, since back() needs a character.
  line(out, "outputDirectory=", o.folder, "report" + std::string(1, o.folder.back()));
  line(out, "ServerName=Generated gateway");
  line(out, "ServerURL=/");
  out.endLine();
  line(out, "[report]");
  line(out, "; The whole span of the logs.");
  line(out, "begin=", first);
  line(out, "end=", last);
  line(out, "login=*");
  line(out, "ip=*");
  line(out, "kb=1024");
  line(out, "shownull=0");
  line(out, "urlLevel=1");
  line(out, "format=text");
  line(out, "alias=1");
  // An absent key would switch its log on; 0 leaves it off.
  line(out, o.dial ? "dial=1" : "dial=0");
  line(out, o.mail ? "mail=1" : "mail=0");
  line(out, o.http ? "http=1" : "http=0");
  line(out, "sortOrder=traffic");
  line(out, "url=1");
  out.endLine();
  line(out, "[inifiles]");
  line(out, "users=users.ini");
  line(out, "ip=ip.ini");
  line(out, "mail=mail.ini");
  line(out, "pop3=pop3.reg");
}

}  // namespace ornix::genlogs
