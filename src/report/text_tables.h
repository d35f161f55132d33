// The statistics tables of the text report: writeStatTable (the HTTP block
// and the POP3 and SMTP mail blocks of one list of records, both mail blocks
// written by one writer from a table) and writeGroupSection (the tables of
// one group file). This unit owns the rows, headers and rules; the figures
// of the mail blocks are mail_blocks.h's, the order of sections is
// text_report's.
#ifndef ORNIX_REPORT_TEXT_TABLES_H_
#define ORNIX_REPORT_TEXT_TABLES_H_

#include <vector>

#include "base/out_buffer.h"
#include "settings/run_settings.h"
#include "stats/client_stat.h"
#include "stats/run_totals.h"

namespace ornix {

// What every table of one text report shares. The references must outlive
// the context; nothing is changed through them except the output.
struct TextTableContext {
  const ScanSettings& scan;      // http, mail
  const ReportSettings& report;  // shownull, alias, kb
  const RunTotals& totals;      // the summary rows of the mail blocks and the sent base
  long double receivedBase;     // base of every received percentage, never 0
  OutBuffer& out;
};

// Writes the blocks of the table for `list` in list order: the HTTP block when
// `http` is not 0, the POP3 and SMTP blocks when `mail` is not 0. `label` is
// put into the column headers ("IP", "user", "group " or "group"). A record
// gets a row in a block when it has traffic of that block, or always with
// `shownull`. The mail blocks end in summary rows of the run totals, the same
// in every table.
void writeStatTable(const TextTableContext& context, const std::vector<ClientStat*>& list,
                    const char* label);

// Writes the section of one group list: the table of the groups, then for
// each group with members and received traffic (every group with `shownull`)
// its heading and member table, and a closing rule. `title` names the kind
// of group ("Computer" or "Users"), `label` the members ("IP" or "user").
void writeGroupSection(const TextTableContext& context, const std::vector<GroupStat*>& groups,
                       const char* title, const char* label);

}  // namespace ornix

#endif  // ORNIX_REPORT_TEXT_TABLES_H_
