// The settings of a generated log set: the group files that match the
// logs' names (users.ini, ip.ini, mail.ini), the POP3 account export
// (pop3.reg) and the main settings file (ornix.ini) that names them all, so
// that "ornix ini=FOLDER/ornix.ini full" runs on the set. The formats are
// those of docs/settings_files.md. Each writer renders into a TextOut.
#ifndef ORNIX_GENLOGS_SETTINGS_FILES_H_
#define ORNIX_GENLOGS_SETTINGS_FILES_H_

#include <string>

#include "genlogs/calendar.h"
#include "genlogs/names.h"
#include "genlogs/text_out.h"

namespace ornix::genlogs {

// users.ini: the logins in a few departments, alias = display name; every
// fifth login is in no section and falls into the last group, "Everyone
// else". A department whose member lines would pass what the program reads
// of a section goes on in a second section ("Sales 2").
void writeUsersIni(const Names& names, TextOut& out);

// ip.ini: one section per 250 addresses ("Floor 1" for 10.0.0.1-250, ...),
// alias "Desk <n>"; every tenth address is in no section and falls into the
// last group, "Other computers".
void writeIpIni(const Names& names, TextOut& out);

// mail.ini: one section per mail user, with its addresses.
void writeMailIni(const Names& names, TextOut& out);

// pop3.reg: a REGEDIT4 export of the router's POP3 accounts, one per mail
// user that has one (Names::hasPop3Account).
void writePop3Reg(const Names& names, TextOut& out);

struct OrnixIniOptions {
  std::string folder;   // the folder of the set, ending with a separator
  TimeSpan span{0, 1};  // the period: the whole span
  bool http = true;     // which logs the set has
  bool dial = true;
  bool mail = true;
};

// ornix.ini: LogDirectory = the folder, the logs, the error log and the HTML
// report folder in it, the period of the span, every login and address
// counted, the group files.
void writeOrnixIni(const OrnixIniOptions& options, TextOut& out);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_SETTINGS_FILES_H_
