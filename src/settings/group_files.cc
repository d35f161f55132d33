/*
 * Copies the sections of a parsed INI file into the statistics store or the mailbox map; the two
 * read functions parse into a local IniFile first, so a failed load never touches the target.
 */
#include "settings/group_files.h"

namespace ornix {

void addGroups(const IniFile& ini, StatsStore& store, ClientList list) {
  for (const std::string& name : ini.sectionNames()) {
    GroupStat& group = store.addGroup(list, name);
    // entries() has already dropped empty values, so no member is made without an alias.
    for (const IniEntry& entry : ini.entries(name)) store.addMember(group, entry.key, entry.value);
  }
}

void addMailboxUsers(const IniFile& ini, MailAddressMap& mailAddressMap) {
  for (const std::string& name : ini.sectionNames()) {
    MailboxUser& user = mailAddressMap.emplace_back();
    user.userName = name;
    // entries() returns a fresh vector, so moving the values out leaves ini unchanged.
    for (IniEntry& entry : ini.entries(name)) user.addresses.push_back(std::move(entry.value));
  }
}

LoadStatus readGroupFile(const std::string& path, StatsStore& store, ClientList list) {
  IniFile ini;
  const LoadStatus status = loadIniFile(path, ini);
  if (status == LoadStatus::kLoaded) addGroups(ini, store, list);
  return status;
}

LoadStatus readMailboxFile(const std::string& path, MailAddressMap& mailAddressMap) {
  IniFile ini;
  const LoadStatus status = loadIniFile(path, ini);
  if (status == LoadStatus::kLoaded) addMailboxUsers(ini, mailAddressMap);
  return status;
}

}  // namespace ornix
