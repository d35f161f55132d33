// The mappings by which the mail reader decides which user a mail line
// concerns: the POP3 accounts (outside server and user to a local mailbox),
// the mailbox group file (mail address to user), and the mail login filter.
// Owns the hash indexes over those tables; it reads no log and no store.
#ifndef ORNIX_LOGS_MAIL_USERS_H_
#define ORNIX_LOGS_MAIL_USERS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/fixed_text.h"
#include "base/text_index.h"
#include "settings/mail_address_map.h"
#include "settings/pop3_accounts.h"

namespace ornix {

// pop3Accounts with its index.
class Pop3AccountIndex {
 public:
  explicit Pop3AccountIndex(std::vector<pop3l> accounts);
  Pop3AccountIndex(const Pop3AccountIndex&) = delete;
  Pop3AccountIndex& operator=(const Pop3AccountIndex&) = delete;

  bool empty() const { return accounts_.empty(); }

  // The mailbox, lower-folded, of the first account (in table order) whose
  // server equals `foldedServer` without regard to ASCII case and whose user
  // equals `user` exactly; nullptr when none does. `foldedServer` must be
  // lower-folded already. The text lives as long as the index.
  const std::string* findMailbox(std::string_view foldedServer, std::string_view user) const;

 private:
  std::vector<pop3l> accounts_;
  std::vector<std::string> foldedMailboxes_;  // parallel to accounts_
  // folded server + '\0' + user -> position of the first such account
  mutable TextIndex<size_t> first_;  // find() changes nothing
};

// mailAddressMap with an index by lower-folded address.
class MailAddressIndex {
 public:
  // `map` must outlive the index and stay unchanged.
  explicit MailAddressIndex(const MailAddressMap& map);
  MailAddressIndex(const MailAddressIndex&) = delete;
  MailAddressIndex& operator=(const MailAddressIndex&) = delete;

  // True when the mailbox group file gave no users at all.
  bool empty() const { return map_.empty(); }

  // The user name of the first user (in file order) whose address list holds
  // `foldedAddress` without regard to ASCII case; nullptr when none does.
  // `foldedAddress` must be lower-folded already.
  const FixedText<64>* findUser(std::string_view foldedAddress) const;

 private:
  const MailAddressMap& map_;
  mutable TextIndex<size_t> first_;  // find() changes nothing
};

// The login filter as the mail reader applies it. Unlike the HTTP scan's
// filter, an empty one passes no key.
class MailLoginFilter {
 public:
  // Keeps a folded copy; `filter` itself is not changed.
  explicit MailLoginFilter(std::string_view filter);

  // True when the filter begins with "*", or when it is not empty and equals
  // `key` without regard to ASCII case. A key compared with the filter is
  // lower-folded in place, and keeps that form.
  template <size_t N>
  bool passes(FixedText<N>& key) const {
    if (passesAll_) return true;
    if (folded_.empty()) return false;
    foldInPlace(key.data(), key.size());
    return key.view() == folded_.view();
  }

 private:
  bool passesAll_ = false;
  FixedText<64> folded_;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_MAIL_USERS_H_
