// StatsStore: the client statistics store. It owns the records of users and
// computers (in order of first appearance), the user and computer groups with
// their members, and the visited-site table, with the hash indexes that find
// them. It does not read logs or group files; readers call newrec and the
// group-file reader calls addGroup/addMember. A reader that counts a log on
// several threads counts each part into a partial store of its own and
// merges the partials into the run's store, part by part (mergePartial).
#ifndef ORNIX_STATS_STATS_STORE_H_
#define ORNIX_STATS_STATS_STORE_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/text_index.h"
#include "stats/client_stat.h"
#include "stats/log_entry.h"
#include "stats/sort_order.h"
#include "stats/traffic_series.h"

namespace ornix {

class ErrorLog;
class WorkBoard;

// The two record lists; each has its own group list (users: the user groups,
// computers: the computer groups).
enum class ClientList { kComputers, kUsers };

// The group each name joins in a run's store (the first group that lists
// it, else the last group), frozen when made (StatsStore::groupMap), for the
// partial stores of one scan. Read-only: partial stores on any number of
// threads share it.
class GroupMap {
 private:
  friend class StatsStore;
  struct List {
    TextIndex<uint32_t> groupOf;  // folded member name: its group's index
    uint32_t groups = 0;
  };
  List computers;
  List users;
  // The traffic series the partial stores count, as the run's store does
  // (StatsStore::countSeries), in buckets of this size; empty: none.
  std::optional<BucketSize> series;
};

// The sites of a run's store as they stood when it was made
// (StatsStore::knownSites): read-only, for the partial stores of a scan on
// any number of threads.
class KnownSites;

class StatsStore {
 public:
  StatsStore();
  // A partial store: it counts entries as the run's store does (records in
  // order of first appearance, each with the form of its key first seen,
  // sites in order of first visit), but links each record to a group of its
  // own, the one of `groups` with the same index, without members, and folds
  // no name. It counts traffic series where groups.series says so. It is
  // made to be merged into the store `groups` came from (mergePartial).
  // `groups` must outlive it. A site of `known` (that store's, or none) it
  // logs under that store's id and keeps no text of, which spares it and
  // the merge the work of the texts; the result is the same either way.
  explicit StatsStore(const GroupMap& groups, std::shared_ptr<const KnownSites> known = nullptr);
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
  // is no whole 64-bit number. Returns the record's id, for addTraffic.
  uint32_t newrec(std::string_view key, ClientList list, const LogEntry& entry, bool collectSites,
                  ErrorLog& errors);
  // newrec of an HTTP line's computer and then its user, with the same
  // result; both records are found before either is counted.
  struct LineRecords {
    uint32_t computer = 0;
    uint32_t user = 0;
  };
  LineRecords newrecs(std::string_view computer, std::string_view user, const LogEntry& entry,
                      bool collectSites, ErrorLog& errors);

  // Traffic series, for the charts of the HTML report. A store counts none
  // until countSeries(size): then the HTTP reader adds each line's received
  // bytes to the run's series and to the series of the computer and the
  // user it counted the line for, in buckets of `size`. Only the records
  // that lines reach get a series; a group's is its members' (summed by the
  // report). With none counted a store holds nothing for them.
  void countSeries(BucketSize size);
  // The size of the buckets series are counted in; empty: none are.
  std::optional<BucketSize> seriesBucketSize() const;
  // Adds `bytes` (at least 0) in `bucket` to the run's series.
  void addRunTraffic(int64_t bucket, int64_t bytes);
  // Adds `bytes` (at least 0) in `bucket` to the series of the records of
  // ids `computer` and `user` (as newrec returned them). Call only while
  // series are counted.
  void addTraffic(uint32_t computer, uint32_t user, int64_t bucket, int64_t bytes);
  // The run's series, and the series of `record` (null when no line reached
  // it, or series are not counted). Valid until the next count or merge.
  const TrafficSeries& runSeries() const;
  const TrafficSeries* seriesOf(const ClientStat& record) const;

  // False when counting `entry` under `key` in `list` (newrec) would take a
  // 32-bit message count of the record or of its group past its range; the
  // reader then treats the line as bad data, and nothing is counted.
  bool countsFit(std::string_view key, ClientList list, const LogEntry& entry) const;

  // The groups as they stand, for the partial stores of a scan.
  GroupMap groupMap() const;
  // The sites as they stand, for the partial stores made from here on (a
  // copy of the site index: the one made before while the sites grew by
  // less than a quarter since, or once the index outgrew the size worth
  // copying); null while there are none. Call it between merges, on the
  // thread that merges.
  std::shared_ptr<const KnownSites> knownSites();

  // Counts in this store what the entries that `partial` counted would have
  // counted, as though they came after every entry counted here so far:
  // records new here are appended in the partial's order under the form it
  // saw first and linked to their groups as their first entry would have
  // linked them (a placeholder replaced, the walk's names folded), sums are
  // added, the partial's site filings are filed here in its order (a
  // partial store files none itself), so that sites new to a record (or a
  // group) follow its own in the order of their first filing. `partial` is
  // a partial store of this store's
  // groupMap() and stays as it is. Exact only where every entry `partial`
  // counted was whole (LogEntry::amountsWhole) and not negative, and the
  // sums of all entries merged stay within 64 bits: then no sum depends on
  // the order of the entries, and the caller checks that it is so. Traffic
  // series are added to those of the records they are merged into. The
  // sites are merged in parts for up to three of every four of `threads`
  // threads (one per 32,768 site visits), which the calling thread posts on
  // `board` for the threads that come by: the result is the same for any
  // number. Call partial->readyToMerge() first. The store keeps `partial`
  // while the merge's last steps, the sites' filing (in lanes: each part
  // after the same part of the merge before, the next merge started
  // meanwhile) and their appending to the records' lists, go on beside the
  // caller, up to the next read of the store (or finishMerges); a failure
  // of those steps is thrown there.
  void mergePartial(std::unique_ptr<StatsStore> partial, WorkBoard& board, int threads = 1);
  // Waits for the merges' last steps (doing the parts of their filing that
  // no one took), before the store counts entries itself again; throws
  // what one of them met.
  void finishMerges();
  // A partial store's last step, on its own thread: the filings it still
  // holds join its log. The store then counts no more entries: it is only
  // merged.
  void readyToMerge();
  // The bulk of what a partial store holds until it is merged: its log of
  // site filings and its site index, in bytes.
  size_t partialBytes() const;

  const std::deque<ClientStat>& computers() const;
  const std::deque<ClientStat>& users() const;
  // The groups in the order of the sections of their file.
  const std::vector<GroupStat*>& userGroups() const;
  const std::vector<GroupStat*>& computerGroups() const;

  // Starts loading the index entry of the site `text`, which the next
  // entry counted files, while newrec or newrecs finds its records.
  // Changes nothing.
  void prefetchSite(std::string_view text) const;

  // The text of a site id of a record's sites (ClientStat::sites).
  std::string_view siteText(uint32_t site) const;
  // How many sites the store has: their ids are 0 up to it.
  size_t siteCount() const;
  // The sum of the byte counts of the entries that filed `site` (one of
  // record.sites) for `record`, each truncated to a whole number, the sum
  // held at the 64-bit range. The reports print it as the 15-digit
  // zero-padded text "%015lld". Safe on several threads at once once the
  // logs are read.
  int64_t siteBytes(const ClientStat& record, uint32_t site) const;
  // siteBytes of each of record.sites, in their order, into `sums` (resized
  // to them): a report's rows, looked up several at a time.
  void siteSums(const ClientStat& record, std::vector<int64_t>& sums) const;

  // Settles what the store sums on the way: every record's received and sent
  // bytes in its 80-bit fields (from the exact 64-bit sums of whole amounts,
  // see StoreLink). Call once the logs are read, before the records are
  // looked at; calling it again changes nothing, and records may be counted
  // after it.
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
