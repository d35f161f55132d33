// readSettingsFile: the main settings file and, through it, the group files.
// (Being built: for now it reads nothing.)
#ifndef ORNIX_SETTINGS_SETTINGS_FILE_H_
#define ORNIX_SETTINGS_SETTINGS_FILE_H_

#include <string>

#include "run/run_settings.h"
#include "settings/mail_address_map.h"
#include "stats/stats_store.h"

namespace ornix {

// Reads the settings file named by `settings.ini` (a bare name is looked up
// in `programDir`) into `settings`, the group files into `store` and, when the
// mail switch is on, the mailbox file into `mailAddressMap`. Messages for
// standard error are appended to `messages`.
void readSettingsFile(const std::string& programDir, RunSettings& settings, StatsStore& store,
                      MailAddressMap& mailAddressMap, std::string& messages);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_SETTINGS_FILE_H_
