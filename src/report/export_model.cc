/*
 * Turns the statistics store and the run's totals into flat lists that the CSV and JSON writers
 * can walk. exportRecords calls addList for the computers and then for the users, and each entry
 * points at a record in the store, so the store must outlive the list. The amounts of an entry are
 * read by going through kAmountFields and passing each field to amountOf. runFigures does the same
 * job for the totals, giving each a name and a long double.
 */
#include "report/export_model.h"

#include "stats/stats_store.h"

namespace ornix {

namespace {

// Each row sets exactly one of the two member pointers, and amountOf relies on that. The order
// here is the order of the columns.
constexpr AmountField kFields[] = {
    {"http_received", &TrafficAmounts::received, nullptr},
    {"http_sent", &TrafficAmounts::sent, nullptr},
    {"pop3_remote_bytes", &TrafficAmounts::pop3RemoteBytes, nullptr},
    {"pop3_remote_messages", nullptr, &TrafficAmounts::pop3RemoteMessages},
    {"pop3_local_bytes", &TrafficAmounts::pop3LocalBytes, nullptr},
    {"pop3_local_messages", nullptr, &TrafficAmounts::pop3LocalMessages},
    {"smtp_remote_bytes", &TrafficAmounts::smtpRemoteBytes, nullptr},
    {"smtp_remote_messages", nullptr, &TrafficAmounts::smtpRemoteMessages},
    {"smtp_local_bytes", &TrafficAmounts::smtpLocalBytes, nullptr},
    {"smtp_local_messages", nullptr, &TrafficAmounts::smtpLocalMessages},
};

// One record list with its groups: the groups, then their members; without
// groups the records themselves.
void addList(const std::vector<GroupStat*>& groups, const std::deque<ClientStat>& records,
             RecordKind groupKind, RecordKind memberKind, std::vector<ExportRecord>& out) {
  // Decides by the groups alone: with even one group, the records are reached only through the
  // groups' members.
  if (groups.empty()) {
    // No group file: newrec links no record to a group.
    for (const ClientStat& record : records) out.push_back({memberKind, &record, nullptr});
    return;
  }
  // Two loops, so that all the groups come before the first member. A group is stored as a record
  // too, since GroupStat converts to ClientStat, and a group without members still gets its own
  // entry.
  for (const GroupStat* group : groups) out.push_back({groupKind, group, nullptr});
  for (const GroupStat* group : groups) {
    for (const ClientStat* member : group->members) out.push_back({memberKind, member, group});
  }
}

}  // namespace

// The declaration in the header gives this const external linkage; without it the name would be
// local to this file.
const std::span<const AmountField> kAmountFields(kFields);

std::string_view recordKindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::kComputerGroup: return "computer-group";
    case RecordKind::kComputer: return "computer";
    case RecordKind::kUserGroup: return "user-group";
    case RecordKind::kUser: return "user";
  }
  // Reached only for a value that has no case above, so a new kind needs its own case or it is
  // exported with an empty name.
  return "";
}

std::vector<ExportRecord> exportRecords(const StatsStore& store) {
  std::vector<ExportRecord> out;
  addList(store.computerGroups(), store.computers(), RecordKind::kComputerGroup,
          RecordKind::kComputer, out);
  addList(store.userGroups(), store.users(), RecordKind::kUserGroup, RecordKind::kUser, out);
  return out;
}

long double amountOf(const TrafficAmounts& amounts, const AmountField& field) {
  // Tests bytes only: when it is null, messages must be set. The int32_t count converts to long
  // double without loss.
  return field.bytes != nullptr ? amounts.*field.bytes
                                : static_cast<long double>(amounts.*field.messages);
}

std::vector<RunFigure> runFigures(const RunTotals& t) {
  // The braces do not allow an integer to turn into a floating type implicitly, hence the casts on
  // the counts. The dial time is combined into one figure: 2 h 1 min 5 s gives 7265.
  return {
      {"errors", static_cast<long double>(t.errorCount)},
      {"bytes_scanned", static_cast<long double>(t.bytesScanned)},
      {"total_received", t.totalReceived},
      {"total_sent", t.totalSent},
      {"pop3_received_bytes", t.mailReceivedBytes},
      {"pop3_received_messages", static_cast<long double>(t.mailReceivedMessages)},
      {"smtp_relay_bytes", t.relaySentBytes},
      {"smtp_relay_messages", static_cast<long double>(t.relaySentMessages)},
      {"smtp_received_bytes", t.smtpReceivedBytes},
      {"smtp_received_messages", t.smtpReceivedMessages},
      {"local_delivered_bytes", t.localDeliveredBytes},
      {"local_delivered_messages", static_cast<long double>(t.localDeliveredMessages)},
      {"dial_seconds",
       static_cast<long double>(dialSeconds(t.dialHours, t.dialMinutes, t.dialSeconds))},
  };
}

}  // namespace ornix
