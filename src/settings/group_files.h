// The group files: the user and computer group files (one section per group,
// one "member=alias" entry per member) and the mailbox group file (one
// section per user, one mail address per entry value). Owns turning their
// sections into groups and mailbox users; where the files are looked up and
// the messages for missing files belong to settings_file.h.
#ifndef ORNIX_SETTINGS_GROUP_FILES_H_
#define ORNIX_SETTINGS_GROUP_FILES_H_

#include <string>

#include "settings/file_bytes.h"
#include "settings/ini_file.h"
#include "settings/mail_address_map.h"
#include "stats/stats_store.h"

namespace ornix {

// Appends one group per listed section of `ini` (in file order) to the group
// list of `list`, each with one placeholder member per entry (name = key,
// alias = value, in entry order). A member line with an empty alias makes no
// member. Names are cut to 63 characters, aliases to 127.
void addGroups(const IniFile& ini, StatsStore& store, ClientList list);

// Appends one user per listed section of `ini` (in file order) to
// `mailAddressMap`: the section name (cut to 63 characters) with the entry
// values as its addresses, in entry order.
void addMailboxUsers(const IniFile& ini, MailAddressMap& mailAddressMap);

// Read the file at `path` and apply addGroups / addMailboxUsers. When the
// file cannot be read, the store or the map is left as it was.
LoadStatus readGroupFile(const std::string& path, StatsStore& store, ClientList list);
LoadStatus readMailboxFile(const std::string& path, MailAddressMap& mailAddressMap);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_GROUP_FILES_H_
