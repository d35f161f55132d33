#include "report/text_tables.h"

#include <string>
#include <string_view>

#include "base/ascii.h"

#include "report/mail_blocks.h"
#include "report/number_format.h"

namespace ornix {

namespace {

constexpr size_t kMailRuleWidth = 95;
constexpr size_t kGroupRuleWidth = 82;

// A group record's alias is always empty, so a group row shows its name.
// The terminal shows the report: names from logs and group files come as
// printable text.
std::string firstColumn(const ReportSettings& report, const ClientStat& record) {
  return printable(report.alias && !record.alias.empty() ? record.alias.view() : record.name.view());
}

void writeHttpBlock(const TextTableContext& c, const std::vector<ClientStat*>& list,
                    const char* label) {
  const int32_t kb = c.report.kb;
  c.out.printf("     %-4s         total received        http+ftp               send http+ftp\n\n",
               label);
  for (const ClientStat* r : list) {
    if (!(r->received > 0 || r->sent > 0 || c.report.shownull)) continue;
    c.out.printf("%16s", firstColumn(c.report, *r).c_str());
    // The send share is a share of the received base, not of the sent base.
    c.out.printf(" %s kb %s kb ( %6.2Lf%% ) %s kb ( %6.2Lf%% )\n",
                 kbText(r->received + r->pop3RemoteBytes, kb).c_str(),
                 kbText(r->received, kb).c_str(), percentOf(r->received, c.receivedBase),
                 kbText(r->sent, kb).c_str(), percentOf(r->sent, c.receivedBase));
  }
}

void writeMailHeader(const TextTableContext& c, const char* label) {
  c.out.printf(
      "      %-4s                           remote [MSG]                        local [MSG]\n\n",
      label);
}

// One record's row of a mail block: remote bytes, share and messages, then
// the local ones.
void writeMailRow(const TextTableContext& c, const char* name, long double remoteBytes,
                  long double remoteBase, int32_t remoteMessages, long double localBytes,
                  long double localBase, int32_t localMessages) {
  const int32_t kb = c.report.kb;
  c.out.printf("%-24s", name);
  c.out.printf(" %s kb ( %6.2Lf%% ) [%6ld] ", kbText(remoteBytes, kb).c_str(),
               percentOf(remoteBytes, remoteBase), static_cast<long>(remoteMessages));
  c.out.printf(" %s kb ( %6.2Lf%% ) [%6ld]\n", kbText(localBytes, kb).c_str(),
               percentOf(localBytes, localBase), static_cast<long>(localMessages));
}

// The closing summary row of a mail block: a run total with its share, and
// the local deliveries without one.
void writeSummaryRow(const TextTableContext& c, const char* name, long double bytes,
                     long double base, int32_t messages) {
  const int32_t kb = c.report.kb;
  c.out.printf("%-24s", name);
  c.out.printf(" %s kb ( %6.2Lf%% ) [%6ld] ", kbText(bytes, kb).c_str(), percentOf(bytes, base),
               static_cast<long>(messages));
  c.out.printf(" %s kb             [%6ld]\n", kbText(c.totals.localDeliveredBytes, kb).c_str(),
               static_cast<long>(c.totals.localDeliveredMessages));
}

// The two blocks in the order they are written, with the texts in which
// they differ.
struct TextMailLayout {
  const MailBlock& figures;
  std::string_view title;  // with the blank lines before it
  const char* totalName;   // the first column of the closing row
};

constexpr TextMailLayout kTextMailBlocks[] = {
    {kPop3Block, "\nMail POP3 Statistic\n\n", "Total"},
    {kSmtpBlock, "\n\nMail SMTP Statistic\n\n", "Send relay SMTP server"},
};

// One block: its rows, a rule and its closing rows, whose shares are taken
// of the block's remote base.
void writeMailBlock(const TextTableContext& c, const TextMailLayout& block,
                    const std::vector<ClientStat*>& list, const char* label) {
  const MailBlock& f = block.figures;
  const RunTotals& t = c.totals;
  const long double remoteBase = remoteShareBase(f, c.receivedBase, t);
  const long double localBase = t.localDeliveredBytes;  // percentOf takes 0 as 1

  c.out.write(block.title);
  writeMailHeader(c, label);
  for (const ClientStat* r : list) {
    if (!hasMailRow(f, *r, c.report.shownull)) continue;
    writeMailRow(c, firstColumn(c.report, *r).c_str(), r->*f.remoteBytes, remoteBase, r->*f.remoteMessages,
                 r->*f.localBytes, localBase, r->*f.localMessages);
  }
  c.out.repeat('-', kMailRuleWidth);
  c.out.write("\n");
  if (f.smtpReceivedRow) {
    c.out.printf("%-24s", "SMTP received");
    c.out.printf(" %s kb ( %6.2Lf%% ) [%6.0Lf] \n",
                 kbText(t.smtpReceivedBytes, c.report.kb).c_str(),
                 percentOf(t.smtpReceivedBytes, c.receivedBase), t.smtpReceivedMessages);
  }
  writeSummaryRow(c, block.totalName, t.*f.totalBytes, remoteBase, t.*f.totalMessages);
}

}  // namespace

void writeStatTable(const TextTableContext& context, const std::vector<ClientStat*>& list,
                    const char* label) {
  if (context.scan.http) writeHttpBlock(context, list, label);
  if (context.scan.mail) {
    for (const TextMailLayout& block : kTextMailBlocks) writeMailBlock(context, block, list, label);
  }
}

void writeGroupSection(const TextTableContext& context, const std::vector<GroupStat*>& groups,
                       const char* title, const char* label) {
  OutBuffer& out = context.out;
  out.printf("\nSummary %s group statistic\n\n", title);
  // The trailing blank makes these headers one character wider than those of
  // the report's summary group table.
  writeStatTable(context, groups, "group ");
  for (const GroupStat* group : groups) {
    // A group of senders only has its row above but no section of its own.
    const bool received =
        !group->members.empty() && group->received + group->pop3RemoteBytes > 0;
    if (!received && !context.report.shownull) continue;
    out.printf("\n\n               %s group \"%s\" statistic (%d users)\n\n", title,
               printable(group->name.view()).c_str(), static_cast<int>(group->members.size()));
    if (context.scan.http) out.printf("\n\n%s Statistic:\n\n", label);
    writeStatTable(context, group->members, label);
    out.repeat('-', kGroupRuleWidth);
    out.write("\n\n");
  }
  out.repeat('=', kGroupRuleWidth);
  out.write("\n\n");
}

}  // namespace ornix
