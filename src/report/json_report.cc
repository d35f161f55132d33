/*
 * Builds the JSON text by appending to one string, with braces, commas and line breaks written by
 * hand. renderJsonReport writes the top-level members in order and passes logs, records and dial
 * connections to appendList, which calls one append function per element. Numbers go through
 * appendJsonAmount, which decides on quotes, and text values through appendJsonString. The commas
 * between top-level members belong to renderJsonReport, so a member added there must bring its
 * own.
 */
#include "report/json_report.h"

#include <cstdint>
#include <vector>

#include "report/export_text.h"
#include "stats/stats_store.h"

namespace ornix {

namespace {

// A number where it is one; the words "inf", "-inf" and "nan" as strings,
// since JSON has no such numbers.
void appendJsonAmount(std::string& out, long double value) {
  if (isNumberText(value)) {
    appendAmount(out, value);
    return;
  }
  out += '"';
  appendAmount(out, value);
  out += '"';
}

// The key goes out as it is, without escaping, so it must hold no quote, backslash or control
// character.
void appendKey(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\": ";
}

void appendTextOrNull(std::string& out, std::string_view text, bool present) {
  if (present) {
    appendJsonString(out, text);
  } else {
    out += "null";
  }
}

void appendLog(std::string& out, const LogOutcome& log) {
  out += "{\"log\": ";
  appendJsonString(out, log.log);
  out += ", \"path\": ";
  appendJsonString(out, log.path);
  out += log.opened ? ", \"opened\": true" : ", \"opened\": false";
  out += ", \"failure\": ";
  // A log that failed to open gets its failure as a string even when the text is empty; null means
  // that it was opened. For damage below, the empty text itself means null.
  appendTextOrNull(out, log.failure, !log.opened);
  out += log.compressed ? ", \"compressed\": true" : ", \"compressed\": false";
  out += ", \"damage\": ";
  appendTextOrNull(out, log.damage, !log.damage.empty());
  out += '}';
}

// `sums`: room for the record's site sums, kept from record to record.
void appendRecord(std::string& out, const ExportRecord& r, const StatsStore& store,
                  std::vector<int64_t>& sums) {
  out += "{\"kind\": ";
  appendJsonString(out, recordKindName(r.kind));
  out += ", \"name\": ";
  appendJsonString(out, r.record->name.view());
  out += ", \"alias\": ";
  appendJsonString(out, r.record->alias.view());
  out += ", \"group\": ";
  // The argument is evaluated before appendTextOrNull looks at the flag, so the null test has to
  // be here as well to keep a record without a group from being dereferenced.
  appendTextOrNull(out, r.group != nullptr ? r.group->name.view() : "", r.group != nullptr);
  for (const AmountField& field : kAmountFields) {
    out += ", ";
    appendKey(out, field.name);
    appendJsonAmount(out, amountOf(*r.record, field));
  }
  out += ", \"sites\": [";
  const char* separator = "";
  // Fills sums for this record. The loop pairs sums[i] with sites[i], so both must keep the same
  // order and sites must be at least as long as sums.
  store.siteSums(*r.record, sums);
  for (size_t i = 0; i < sums.size(); ++i) {
    out += separator;
    out += "{\"site\": ";
    appendJsonString(out, store.siteText(r.record->sites[i]));
    out += ", \"bytes\": ";
    appendJsonAmount(out, static_cast<long double>(sums[i]));
    out += '}';
    separator = ", ";
  }
  out += "]}";
}

void appendDial(std::string& out, const DialStat& dial) {
  out += "{\"name\": ";
  appendJsonString(out, dial.name.view());
  out += ", \"seconds\": ";
  appendJsonAmount(out, static_cast<long double>(dialSeconds(dial.hours, dial.minutes, dial.seconds)));
  out += ", \"dials\": ";
  appendJsonAmount(out, static_cast<long double>(dial.dials));
  out += '}';
}

// Each element of a list on a line of its own.
template <typename List, typename Append>
void appendList(std::string& out, std::string_view key, const List& list, Append append) {
  out += "  ";
  appendKey(out, key);
  out += '[';
  const char* separator = "\n    ";
  for (const auto& item : list) {
    out += separator;
    append(item);
    separator = ",\n    ";
  }
  // An empty list closes on the line of its key, as in "dial": []; otherwise the bracket gets a
  // line of its own after the last element, which left no line break behind it.
  out += list.empty() ? "]" : "\n  ]";
}

}  // namespace

void renderJsonReport(const ExportContext& context, std::string& out) {
  const ScanSettings& scan = context.scan;
  const ReportModel& model = context.model;
  out += "{\n  \"version\": ";
  appendAmount(out, kExportVersion);
  out += ",\n  \"server\": ";
  appendJsonString(out, context.report.ServerName.view());
  out += ",\n  \"period\": {\"begin\": \"";
  appendIsoDateTime(out, scan.period.begin);
  out += "\", \"end\": \"";
  appendIsoDateTime(out, scan.period.end);
  out += "\"},\n  \"filters\": {\"ip\": ";
  appendJsonString(out, scan.ip.view());
  out += ", \"login\": ";
  appendJsonString(out, scan.login.view());
  // Closes the filters object too, which is why both texts begin with a brace.
  out += scan.url ? "},\n  \"sites_collected\": true,\n" : "},\n  \"sites_collected\": false,\n";
  appendList(out, "logs", context.logs, [&](const LogOutcome& log) { appendLog(out, log); });
  out += ",\n  \"totals\": {";
  const char* separator = "";
  for (const RunFigure& figure : runFigures(model.totals)) {
    out += separator;
    appendKey(out, figure.name);
    appendJsonAmount(out, figure.value);
    separator = ", ";
  }
  out += "},\n";
  // Lives outside the lambda so that one vector serves every record instead of a new one being
  // made for each.
  std::vector<int64_t> sums;
  appendList(out, "records", exportRecords(model.store),
             [&](const ExportRecord& record) { appendRecord(out, record, model.store, sums); });
  out += ",\n";
  // Stands in for the connections when scan.dial is off, so the "dial" key is written in either
  // case and readers can rely on it.
  const DialConnections none;
  appendList(out, "dial", scan.dial ? model.dialConnections : none,
             [&](const DialStat& dial) { appendDial(out, dial); });
  out += "\n}\n";
}

}  // namespace ornix
