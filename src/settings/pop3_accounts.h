// The router's POP3 account table (record pop3l, list pop3Accounts): which
// outside POP3 account delivers into which local mailbox. This header owns
// the record and the source interface; on Windows the source is the
// registry, elsewhere the registry editor's export of that key.
#ifndef ORNIX_SETTINGS_POP3_ACCOUNTS_H_
#define ORNIX_SETTINGS_POP3_ACCOUNTS_H_

#include <memory>
#include <string>
#include <vector>

namespace ornix {

struct RunSettings;

struct pop3l {  // NOLINT: the record's own name
  std::string server;  // host name of the outside POP3 server
  std::string mbox;    // local mailbox the account's mail goes to
  std::string user;    // user name at the outside server
};

// Where the mail reader gets the accounts from. Read-only; a missing table
// gives no accounts and no message.
class Pop3AccountSource {
 public:
  virtual ~Pop3AccountSource() = default;
  // The accounts in the order the table lists them.
  virtual std::vector<pop3l> readAccounts() const = 0;
};

// The source of this platform: the registry on Windows; elsewhere the export
// file whose path `settings.pop3` holds (copied, so `settings` may go).
std::unique_ptr<Pop3AccountSource> platformPop3Source(const RunSettings& settings);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_POP3_ACCOUNTS_H_
