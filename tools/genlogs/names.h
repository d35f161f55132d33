// The names that the logs and the group files share, made once from the
// counts of the run: client addresses, logins, site hosts, mailboxes and
// POP3 accounts. Rank 0 is the most active client and the most visited
// site. The texts live in one arena each; lookups in the hot loop cost an
// index, not an allocation.
#ifndef ORNIX_GENLOGS_NAMES_H_
#define ORNIX_GENLOGS_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ornix::genlogs {

// Texts stored back to back; at(i) stays valid as long as the table.
class TextTable {
 public:
  void add(std::string_view text);
  std::string_view at(uint32_t i) const {
    return std::string_view(arena_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }
  uint32_t size() const { return static_cast<uint32_t>(starts_.size() - 1); }

 private:
  std::string arena_;
  std::vector<uint32_t> starts_{0};
};

constexpr std::string_view kMailDomain = "office.example";
constexpr std::string_view kPop3Server = "pop.isp.example";
constexpr std::string_view kPop3Prefix = "office.";  // the POP3 user of a login is office.<login>

class Names {
 public:
  // The most clients a run can have: the addresses 10.x.y.z run out.
  static constexpr uint32_t kMaxClients = 250u * 256 * 256;

  // `clients` (1..kMaxClients), `logins` (>= 1), `sites` (>= 1).
  Names(uint32_t clients, uint32_t logins, uint32_t sites);

  uint32_t clients() const { return addresses_.size(); }
  uint32_t logins() const { return logins_.size(); }
  uint32_t sites() const { return hosts_.size(); }

  // "10.x.y.z" of a client.
  std::string_view address(uint32_t client) const { return addresses_.at(client); }
  // The login a client works under, or -1 for a client whose requests carry
  // the dash (an update service, a printer): about one client in 25.
  int32_t loginOf(uint32_t client) const { return loginOf_[client]; }
  // The login column of a client's lines: its login, or "-".
  std::string_view loginColumn(uint32_t client) const {
    return loginOf_[client] < 0 ? std::string_view("-") : logins_.at(loginOf_[client]);
  }
  // A login ("anna.p", "boris.k2") and its display name ("Anna P.").
  std::string_view login(uint32_t login) const { return logins_.at(login); }
  std::string displayName(uint32_t login) const;
  // A site's host name ("www.newsplanet.example").
  std::string_view host(uint32_t site) const { return hosts_.at(site); }

  // The logins with a mailbox (the first ones): login@office.example, and
  // for the first holder of each first name also first@office.example.
  uint32_t mailUsers() const { return mailUsers_; }
  std::string mailAddress(uint32_t login) const;
  std::string secondMailAddress(uint32_t login) const;  // empty when it has none
  // The mail users with an account at the ISP's POP3 server (every other
  // one), fetched as office.<login> into the mailbox <login>.
  bool hasPop3Account(uint32_t login) const { return login < mailUsers_ && login % 2 == 0; }

 private:
  TextTable addresses_;
  TextTable logins_;
  TextTable hosts_;
  std::vector<int32_t> loginOf_;
  uint32_t mailUsers_;
};

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_NAMES_H_
