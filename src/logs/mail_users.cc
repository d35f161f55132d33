#include "logs/mail_users.h"

#include <cstring>
#include <utility>


namespace ornix {

namespace {

std::string folded(std::string_view text) {
  std::string result(text);
  foldInPlace(result.data(), result.size());
  return result;
}

// The index key of an account: its folded server, a NUL (which a line's
// word cannot hold) and its user. Returns the length, or 0 when it does not
// fit `buffer`.
size_t accountKey(std::string_view foldedServer, std::string_view user, char* buffer,
                  size_t capacity) {
  const size_t length = foldedServer.size() + 1 + user.size();
  if (length > capacity) return 0;
  std::memcpy(buffer, foldedServer.data(), foldedServer.size());
  buffer[foldedServer.size()] = '\0';
  std::memcpy(buffer + foldedServer.size() + 1, user.data(), user.size());
  return length;
}

}  // namespace

Pop3AccountIndex::Pop3AccountIndex(std::vector<pop3l> accounts) : accounts_(std::move(accounts)) {
  foldedMailboxes_.reserve(accounts_.size());
  for (size_t i = 0; i < accounts_.size(); ++i) {
    const pop3l& account = accounts_[i];
    foldedMailboxes_.push_back(folded(account.mbox));
    std::string key = folded(account.server);
    key += '\0';
    key += account.user;
    first_.add(key, i);  // an earlier account keeps its place
  }
}

const std::string* Pop3AccountIndex::findMailbox(std::string_view foldedServer,
                                                 std::string_view user) const {
  // Both come from one line of at most 1999 characters, so they fit.
  char buffer[4096];
  const size_t length = accountKey(foldedServer, user, buffer, sizeof buffer);
  if (length == 0) return nullptr;
  const size_t* found = first_.find(std::string_view(buffer, length));
  return found == nullptr ? nullptr : &foldedMailboxes_[*found];
}

MailAddressIndex::MailAddressIndex(const MailAddressMap& map) : map_(map) {
  for (size_t i = 0; i < map.size(); ++i) {
    for (const std::string& address : map[i].addresses) first_.add(folded(address), i);
  }
}

const FixedText<64>* MailAddressIndex::findUser(std::string_view foldedAddress) const {
  const size_t* found = first_.find(foldedAddress);
  return found == nullptr ? nullptr : &map_[*found].userName;
}

MailLoginFilter::MailLoginFilter(std::string_view filter)
    : passesAll_(!filter.empty() && filter[0] == '*'), folded_(filter) {
  foldInPlace(folded_.data(), folded_.size());
}

}  // namespace ornix
