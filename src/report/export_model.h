// What the machine-readable reports (CSV and JSON) hold, in the order they
// hold it: the records of the store with their kind and group, the names
// and members of their ten amounts, the run's figures and what became of
// each log. Owns that selection and its names, which docs/export.md lists;
// the layout of each format is csv_report's and json_report's.
#ifndef ORNIX_REPORT_EXPORT_MODEL_H_
#define ORNIX_REPORT_EXPORT_MODEL_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_model.h"
#include "settings/run_settings.h"
#include "stats/client_stat.h"
#include "stats/traffic_amounts.h"

namespace ornix {

// The version of the layout of both exports (docs/export.md): it grows when
// a field changes its meaning or goes, not when one is added.
inline constexpr int kExportVersion = 1;

// What the run driver knows of one log it read.
struct LogOutcome {
  std::string_view log;     // "http", "dial" or "mail"
  std::string path;         // as the settings name it
  bool opened = false;      // false: it could not be opened (see failure)
  std::string failure;      // why it did not open, as the system says it
  bool compressed = false;  // read through the decompressor
  std::string damage;       // what ended its compressed data early, or ""
};

// Everything an export reads. The references must outlive the context.
struct ExportContext {
  const ScanSettings& scan;
  const ReportSettings& report;
  const ReportModel& model;  // prepared for an export: the totals as they are
  std::span<const LogOutcome> logs;  // in the order the run read them
};

enum class RecordKind { kComputerGroup, kComputer, kUserGroup, kUser };

// "computer-group", "computer", "user-group" or "user".
std::string_view recordKindName(RecordKind kind);

struct ExportRecord {
  RecordKind kind;
  const ClientStat* record;
  const GroupStat* group;  // the group that lists a member; nullptr for a group
                           // and for a record when there are no groups
};

// Every record of `store`, with or without traffic: the computer groups in
// file order, then their members group by group in the order of the
// reports (sorted as sortOrder says), then the user groups and their
// members likewise. A list without groups (no group file) gives its records
// in order of first appearance instead, with no group. A name that a group
// file lists twice is a second record, without traffic, as in the reports.
std::vector<ExportRecord> exportRecords(const StatsStore& store);

// One of the ten amounts of a record: a byte sum or a message count.
struct AmountField {
  std::string_view name;
  long double TrafficAmounts::*bytes;  // nullptr for a message count
  int32_t TrafficAmounts::*messages;   // nullptr for a byte sum
};

// The amounts in the order both exports write them.
extern const std::span<const AmountField> kAmountFields;

// The value of `field` in `amounts`.
long double amountOf(const TrafficAmounts& amounts, const AmountField& field);

struct RunFigure {
  std::string_view name;
  long double value;
};

// The run's figures under their export names: the error count, the log
// bytes read, the HTTP and mail totals and the dial time in seconds.
std::vector<RunFigure> runFigures(const RunTotals& totals);

// A dial time of hours, minutes and seconds as seconds.
inline int64_t dialSeconds(int32_t hours, int32_t minutes, int32_t seconds) {
  return static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
}

}  // namespace ornix

#endif  // ORNIX_REPORT_EXPORT_MODEL_H_
