/*
 * Renders the export as two CSV tables, appended to the caller's string. A row of the main table
 * starts with the four lead columns, then fills or skips the amounts, the dial columns and the
 * value column, so the row helpers must agree on the number of commas. That table runs from
 * records through dial connections and logs to the run's figures. The sites table has five columns
 * of its own and walks the same records.
 */
#include "report/csv_report.h"

#include <cstdint>
#include <vector>

#include "report/export_text.h"
#include "stats/stats_store.h"

namespace ornix {

namespace {

constexpr std::string_view kRowEnd = "\r\n";
// The columns after the ten amounts.
constexpr std::string_view kLastColumns[] = {"dial_seconds", "dials", "value"};
// How many of kLastColumns stand before value; rows that fill only value skip them.
constexpr size_t kDialColumns = 2;

// The first four columns: kind, name, alias, group.
void appendLead(std::string& out, std::string_view kind, std::string_view name,
                std::string_view alias, std::string_view group) {
  appendCsvText(out, kind);
  out += ',';
  appendCsvText(out, name);
  out += ',';
  appendCsvText(out, alias);
  out += ',';
  appendCsvText(out, group);
}

// Each comma ends the column before it and opens an empty one, so text appended next lands in the
// last column opened.
void appendEmpty(std::string& out, size_t columns) { out.append(columns, ','); }

void appendHeader(std::string& out) {
  // These names match the columns appendLead fills; both must change together.
  out += "kind,name,alias,group";
  for (const AmountField& field : kAmountFields) {
    out += ',';
    out += field.name;
  }
  for (std::string_view column : kLastColumns) {
    out += ',';
    out += column;
  }
  out += kRowEnd;
}

void appendRecordRow(std::string& out, const ExportRecord& r) {
  // A record without a group leaves its group column empty.
  appendLead(out, recordKindName(r.kind), r.record->name.view(), r.record->alias.view(),
             r.group != nullptr ? r.group->name.view() : std::string_view());
  for (const AmountField& field : kAmountFields) {
    out += ',';
    appendAmount(out, amountOf(*r.record, field));
  }
  appendEmpty(out, std::size(kLastColumns));
  out += kRowEnd;
}

void appendDialRow(std::string& out, const DialStat& dial) {
  appendLead(out, "dial", dial.name.view(), "", "");
  appendEmpty(out, kAmountFields.size());
  out += ',';
  appendAmount(out, static_cast<long double>(dialSeconds(dial.hours, dial.minutes, dial.seconds)));
  out += ',';
  appendAmount(out, static_cast<long double>(dial.dials));
  // A dial row has no value: this last comma leaves that column empty.
  out += ',';
  out += kRowEnd;
}

// A row with a text in the value column: a log, or a run figure that is
// no amount.
void appendValueRow(std::string& out, std::string_view kind, std::string_view name,
                    std::string_view value) {
  appendLead(out, kind, name, "", "");
  // The extra comma opens the value column: with ten amounts, 10 + 2 + 1 = 13 commas follow the
  // lead's 3, which makes 16 commas for 17 columns.
  appendEmpty(out, kAmountFields.size() + kDialColumns + 1);
  appendCsvText(out, value);
  out += kRowEnd;
}

void appendFigureRow(std::string& out, std::string_view name, long double value) {
  appendLead(out, "run", name, "", "");
  appendEmpty(out, kAmountFields.size() + kDialColumns + 1);
  appendAmount(out, value);
  out += kRowEnd;
}

// A failed open outranks damage, and damage outranks compression, so a damaged compressed log is
// reported as damaged only.
std::string logState(const LogOutcome& log) {
  if (!log.opened) return "cannot open: " + log.failure;
  if (!log.damage.empty()) return "damaged: " + log.damage;
  return log.compressed ? "read compressed" : "read";
}

}  // namespace

void renderCsvReport(const ExportContext& context, std::string& out) {
  const ReportModel& model = context.model;
  appendHeader(out);
  for (const ExportRecord& record : exportRecords(model.store)) appendRecordRow(out, record);
  if (context.scan.dial) {
    for (const DialStat& dial : model.dialConnections) appendDialRow(out, dial);
  }
  for (const LogOutcome& log : context.logs) {
    appendValueRow(out, std::string(log.log) + "-log", log.path, logState(log));
  }
  std::string text;
  appendFigureRow(out, "version", kExportVersion);
  appendValueRow(out, "run", "server", context.report.ServerName.view());
  appendIsoDateTime(text, context.scan.period.begin);
  appendValueRow(out, "run", "period_begin", text);
  // The text is built by appending; uncleared, period_end would begin with the period_begin text.
  text.clear();
  appendIsoDateTime(text, context.scan.period.end);
  appendValueRow(out, "run", "period_end", text);
  appendValueRow(out, "run", "ip_filter", context.scan.ip.view());
  appendValueRow(out, "run", "login_filter", context.scan.login.view());
  appendFigureRow(out, "sites_collected", context.scan.url ? 1 : 0);
  for (const RunFigure& figure : runFigures(model.totals)) {
    appendFigureRow(out, figure.name, figure.value);
  }
}

void renderCsvSites(const ExportContext& context, std::string& out) {
  const StatsStore& store = context.model.store;
  out += "kind,name,group,site,bytes";
  out += kRowEnd;
  std::vector<int64_t> sums;
  for (const ExportRecord& r : exportRecords(store)) {
    // The loop pairs sums[i] with sites[i] of the same record, so it relies on one sum per site in
    // the order of the sites.
    store.siteSums(*r.record, sums);
    for (size_t i = 0; i < sums.size(); ++i) {
      appendCsvText(out, recordKindName(r.kind));
      out += ',';
      appendCsvText(out, r.record->name.view());
      out += ',';
      appendCsvText(out, r.group != nullptr ? r.group->name.view() : std::string_view());
      out += ',';
      appendCsvText(out, store.siteText(r.record->sites[i]));
      out += ',';
      appendAmount(out, static_cast<long double>(sums[i]));
      out += kRowEnd;
    }
  }
}

}  // namespace ornix
