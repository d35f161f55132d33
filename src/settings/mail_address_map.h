// mailAddressMap: the users of the mailbox group file with their mail
// addresses, in file order. This header owns the layout; the group-file
// reader fills it and the mail reader looks addresses up in it.
#ifndef ORNIX_SETTINGS_MAIL_ADDRESS_MAP_H_
#define ORNIX_SETTINGS_MAIL_ADDRESS_MAP_H_

#include <string>
#include <vector>

#include "base/fixed_text.h"

namespace ornix {

struct MailboxUser {
  FixedText<64> userName;              // the section name
  std::vector<std::string> addresses;  // the entry values, as they stand
};

using MailAddressMap = std::vector<MailboxUser>;

}  // namespace ornix

#endif  // ORNIX_SETTINGS_MAIL_ADDRESS_MAP_H_
