// Fuzz target: the INI reader (IniFile) on the input as one file, then what
// the program builds from such a file: the run settings of a main settings
// file, the groups of a user or computer group file and the users of a
// mailbox group file. Beside the sanitizers it checks that the lists and
// the look-ups agree: every key an entry list names is found with the same
// value, also when asked in upper case, and no value is longer than the
// reader keeps.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "settings/group_files.h"
#include "settings/ini_file.h"
#include "settings/mail_address_map.h"
#include "settings/run_settings.h"
#include "settings/settings_file.h"
#include "stats/stats_store.h"

namespace ornix {
namespace {

using fuzz_support::fail;

using fuzz_support::kCurrentYear;

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

void checkLookups(const IniFile& ini) {
  for (const std::string& section : ini.sectionNames()) {
    for (const IniEntry& entry : ini.entries(section)) {
      if (entry.value.size() > IniFile::kMaxValue) fail("a value is too long", entry.key);
      const std::string* value = ini.find(section, entry.key);
      if (value == nullptr || *value != entry.value) {
        fail("a listed key is not found with its value", entry.key);
      }
      const std::string* shouted = ini.find(upperCase(section), upperCase(entry.key));
      if (shouted != value) fail("a key is found by its case", entry.key);
      // The typed reads on every value; whatever they make of it is theirs.
      ini.readInteger(section, entry.key, 0);
      ini.readDateTime(section, entry.key, kCurrentYear, 0);
    }
  }
}

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view text) {
  const IniFile ini(text);
  checkLookups(ini);

  RunSettings settings = builtInSettings(kCurrentYear);
  applySettingsFile(ini, settings);
  StatsStore store;
  addGroups(ini, store, ClientList::kUsers);
  addGroups(ini, store, ClientList::kComputers);
  MailAddressMap mailAddressMap;
  addMailboxUsers(ini, mailAddressMap);
}

}  // namespace ornix
