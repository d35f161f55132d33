#include "settings/settings_file.h"

namespace ornix {

void readSettingsFile(const std::string&, RunSettings&, StatsStore&, MailAddressMap&,
                      std::string&) {}

}  // namespace ornix
