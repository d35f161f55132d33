// StatsStore: the client statistics store. It owns the records of users and
// computers (in order of first appearance), the user and computer groups with
// their members, and the visited-site table, with the hash indexes that find
// them. It does not read logs or group files; readers call newrec and the
// group-file reader calls addGroup/addMember.
#ifndef ORNIX_STATS_STATS_STORE_H_
#define ORNIX_STATS_STATS_STORE_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "stats/client_stat.h"
#include "stats/log_entry.h"
#include "stats/sort_order.h"

namespace ornix {

class ErrorLog;

// The two record lists; each has its own group list (users: the user groups,
// computers: the computer groups).
enum class ClientList { kComputers, kUsers };

class StatsStore {
 public:
  StatsStore();
  ~StatsStore();
  StatsStore(const StatsStore&) = delete;
  StatsStore& operator=(const StatsStore&) = delete;

  // Group files. Appends a group named `name` (cut to 63 characters) to the
  // group list of `list` and returns it; the reference stays valid for the
  // store's life.
  GroupStat& addGroup(ClientList list, std::string_view name);
  // Appends a placeholder member (name cut to 63, alias to 127) to `group`.
  void addMember(GroupStat& group, std::string_view name, std::string_view alias);

  // Counts the amounts of `entry` under `key` in `list`: finds or creates the
  // record (keys match without regard to ASCII case, the first form is
  // stored), links it to its group and adds the amounts to both. With
  // `collectSites`, a GET line's site is filed for each record it reaches.
  // Writes to `errors` only the "converting error!" line of a byte count that
  // is no whole 64-bit number.
  void newrec(std::string_view key, ClientList list, const LogEntry& entry, bool collectSites,
              ErrorLog& errors);

  // False when counting `entry` under `key` in `list` (newrec) would take a
  // 32-bit message count of the record or of its group past its range; the
  // reader then treats the line as bad data, and nothing is counted.
  bool countsFit(std::string_view key, ClientList list, const LogEntry& entry) const;

  const std::deque<ClientStat>& computers() const;
  const std::deque<ClientStat>& users() const;
  // The groups in the order of the sections of their file.
  const std::vector<GroupStat*>& userGroups() const;
  const std::vector<GroupStat*>& computerGroups() const;

  // The text of a site id of SiteVisit.
  std::string_view siteText(uint32_t site) const;

  // Settles what the store sums on the way: every record's received and sent
  // bytes in its 80-bit fields (from the exact 64-bit sums of whole amounts,
  // see StoreLink), and the byte sum of every visited site of every record
  // (SiteVisit::bytes) from the running sums kept with the sites. Call once
  // the logs are read, before the records are looked at; calling it again
  // changes nothing, and records may be counted after it.
  void finishScans();

  // Sorts the members of every group by `sortOrder` (kTraffic: received,
  // largest first; kName: name, byte-wise ascending; kNone: nothing).
  // Stable. Call after the logs are read: no newrec may follow.
  void sortGroupMembers(SortOrder sortOrder);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ornix

#endif  // ORNIX_STATS_STATS_STORE_H_
