// readSettingsFile: the main settings file ([global], [report], [html],
// [inifiles]) and, through its [inifiles] section, the group files and the
// POP3 account export. Owns the key table with each key's rule and default
// and where the files are looked up; the INI syntax belongs to ini_file.h,
// the group files to group_files.h.
#ifndef ORNIX_SETTINGS_SETTINGS_FILE_H_
#define ORNIX_SETTINGS_SETTINGS_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "settings/file_bytes.h"
#include "settings/ini_file.h"
#include "settings/input_files.h"
#include "settings/mail_address_map.h"
#include "settings/run_settings.h"
#include "stats/stats_store.h"

namespace ornix {

// The directory in which the settings file named `ini` is looked up, and
// with it the group files and the POP3 export: the directory part of `ini`
// when it holds a path separator, else `programDir` (which ends with one).
std::string settingsDirectory(const std::string& programDir, std::string_view ini);

// A value of the settings file that a key did not take, with the key's
// name as the program knows it.
struct RefusedValue {
  std::string key;
  std::string value;
  // 0: none of the key's words; else the most characters the key's path
  // may have, which the value passed.
  size_t longest = 0;
};

// Applies the keys of [global], [report] and [html] of `ini` to `settings`,
// each with its rule; an absent key applies its default. The switch keys only
// move their switch one way (dial, mail, alias: only 1 sets 1; http: only 0
// sets 0), the word keys (scanmode, format, sortOrder) act only on their
// exact words, and the log paths are LogDirectory followed directly by the
// log names. A path longer than its field (errors, outputDirectory with its
// final separator, LogDirectory with a log's name) is refused, and the
// key's default holds (for a log, both keys'): a path cut to its field would
// name another file. Other texts longer than their field are cut to it.
// Returns the values refused: the paths, and the values of the word keys
// that none of their words matched (not empty ones).
std::vector<RefusedValue> applySettingsFile(const IniFile& ini, RunSettings& settings);

// Reads the settings file named by `settings.ini` (looked up as
// settingsDirectory says) into `settings`, then the user and computer group
// files into the groups of `store` and, when the mail switch is on by then,
// the mailbox file into `mailAddressMap`; sets `settings.pop3` to the POP3
// export's path. When the settings file cannot be read, writes its message
// to `diagnostics` and changes nothing but `settings.pop3` (the default
// "pop3.reg" in the settings directory). Each group file that cannot be read
// writes its own message. Every file it reads or looks for, and the POP3
// export, goes into `inputs`. Returns how the settings file itself fared.
LoadStatus readSettingsFile(const std::string& programDir, RunSettings& settings,
                            StatsStore& store, MailAddressMap& mailAddressMap,
                            InputFiles& inputs, Diagnostics& diagnostics);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_SETTINGS_FILE_H_
