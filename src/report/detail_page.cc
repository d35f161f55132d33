#include "report/detail_page.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "report/html_escape.h"
#include "report/html_page_parts.h"
#include "report/number_format.h"
#include "report/page_file.h"
#include "report/site_order.h"
#include "report/site_texts.h"

namespace ornix {

namespace {

// One visited site of the record, in the order of first visit: the site's id
// in the SiteTexts and its byte count.
struct VisitRow {
  uint32_t site;
  int64_t bytes;
};

}  // namespace

// Reused from page to page: after the largest page nothing grows.
struct DetailPageBuffers::Parts {
  explicit Parts(bool byteOrder) : order(byteOrder) {}
  OutBuffer page;
  SiteTexts siteTexts;  // by site id, for every page of the report
  std::vector<VisitRow> rows;
  std::vector<RankedSite> ranked;
  std::vector<SortedSite> sorted;
  SiteOrder order;
  std::string cell;  // the start of a row's cells, up to the colour's end
};

namespace {

void writeHead(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
               const ClientStat& record, std::string_view label) {
  writePageStart(out, report);
  out.printf(
      "<p><strong><a href=\"report.htm\"><font size=\"+1\">%s</font></a><font size=\"+1\"> "
      "statistic</font>\n\nfrom <em><big>",
      report.ServerName.c_str());
  out.printf("%s </big></em> to <em><big> %s</big></em></p><p>\n",
             dateTimeText(scan.period.begin).c_str(), dateTimeText(scan.period.end).c_str());
  out.printf("</big></em> of surfing for %.*s '%s' with detail level %d\n",
             static_cast<int>(label.size()), label.data(),
             htmlEscaped(displayName(record, report)).c_str(), scan.urlLevel);
  out.write(
      "</p><p></p><p></p><table border=\"1\" width=\"100%\" cellspacing=\"0\" "
      "cellpadding=\"0\">\n  <tr>");
  const char* h = report.headercolor.c_str();
  const char* t = report.tabletextcolor.c_str();
  out.printf(
      "    <td align=\"center\" bgcolor=\"%s\"><font color=\"%s\"><strong>Site</strong></font>"
      "</td>\n",
      h, t);
  out.printf(
      "    <td align=\"center\" bgcolor=\"%s\"><font color=\"%s\"><strong>Total received"
      "</strong></font></td>\n",
      h, t);
  out.write("  </tr>\n");
}

// The row of one site. The name order links " site" and shows "site"; the
// other orders link and show " site". A site that a browser would open
// with a scheme other than http, https or ftp links to "#".
void writeSiteRow(OutBuffer& out, const ReportSettings& report, std::string_view cell,
                  const SiteText& site, int64_t siteBytes, bool nameOrder) {
  out.write(cell);
  out.write("\"><p align=\"center\">");
  if (site.safeLink) {
    out.write("<a href=\" ");
    out.write(site.shown);
    out.write("\">");
  } else {
    out.write("<a href=\"#\">");
  }
  out.write(nameOrder ? " &nbsp; " : " &nbsp;  ");
  out.write(site.shown);
  out.write(nameOrder ? " </a></td>" : " &nbsp; </a></td>");
  out.write(cell);
  out.write("\"><p align=\"right\">&nbsp; ");
  const long double bytes = static_cast<long double>(siteBytes);
  if (bytes >= report.kb) {
    writeKbText(out, bytes, report.kb);
    out.write(" kb &nbsp; </td>");
  } else {
    writeGroupedNumber(out, bytes, 0, 10);
    out.write(" b &nbsp; </td>");
  }
  out.write("</tr>\n");
}

// The positions of `rows` in the order the page lists them (SiteOrder):
// from counts and ranks alone where they decide, else from the texts.
const std::vector<size_t>& listingOrder(std::span<const VisitRow> rows, SortOrder sortOrder,
                                        DetailPageBuffers::Parts& parts) {
  const SiteTexts& texts = parts.siteTexts;
  if (sortOrder == SortOrder::kTraffic) {
    parts.ranked.clear();
    for (const VisitRow& row : rows) {
      if (!texts.ranked(row.site)) break;
      parts.ranked.push_back({row.bytes, texts.rank(row.site)});
    }
    if (parts.ranked.size() == rows.size()) {
      const std::vector<size_t>* order = parts.order.trafficByRanks(parts.ranked);
      if (order != nullptr) return *order;
    }
  }
  // The order of first visit needs no texts.
  const bool byTexts = sortOrder == SortOrder::kTraffic || sortOrder == SortOrder::kName;
  parts.sorted.clear();
  for (const VisitRow& row : rows) {
    if (byTexts) {
      const SiteText text = texts[row.site];
      parts.sorted.push_back({text.folded, text.foldedBeforeNul, row.bytes});
    } else {
      parts.sorted.push_back({{}, 0, row.bytes});
    }
  }
  return parts.order.order(parts.sorted, sortOrder);
}

void renderPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                const ClientStat& record, std::string_view label, double now,
                DetailPageBuffers::Parts& parts) {
  writeHead(out, scan, report, record, label);
  if (scan.url) {
    const bool nameOrder = report.sortOrder == SortOrder::kName;
    std::string& cell = parts.cell;
    cell = " <td bgcolor=\"";
    cell += report.tablecolor.c_str();
    const std::span<const VisitRow> rows = parts.rows;
    const std::vector<size_t>& order = listingOrder(rows, report.sortOrder, parts);
    // Each row's data comes from three places in no order of memory, each
    // found from the one before: fetched ahead in steps of about the time
    // one takes to arrive.
    constexpr size_t kAhead = 8;
    const size_t count = order.size();
    for (size_t k = 0; k < count; ++k) {
      if (k + 3 * kAhead < count) __builtin_prefetch(&rows[order[k + 3 * kAhead]]);
      if (k + 2 * kAhead < count) parts.siteTexts.prefetchPlace(rows[order[k + 2 * kAhead]].site);
      if (k + kAhead < count) parts.siteTexts.prefetch(rows[order[k + kAhead]].site);
      const VisitRow& row = rows[order[k]];
      if (row.bytes > 0 || report.shownull) {
        writeSiteRow(out, report, cell, parts.siteTexts[row.site], row.bytes, nameOrder);
      }
    }
  }
  out.write("</table   >\n");
  writeFooter(out, now);
}

}  // namespace

DetailPageBuffers::DetailPageBuffers() : parts_(std::make_unique<Parts>(collationIsByteOrder())) {}
DetailPageBuffers::~DetailPageBuffers() = default;

void DetailPageBuffers::addSites(const ClientStat& record, const StatsStore& store) {
  for (const SiteVisit& visit : record.sites) {
    if (!parts_->siteTexts.contains(visit.site)) {
      parts_->siteTexts.add(visit.site, store.siteText(visit.site));
    }
  }
}

void DetailPageBuffers::rankSites() { parts_->siteTexts.rankByFoldedText(); }

void renderDetailPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                      const ClientStat& record, std::string_view label,
                      std::span<const VisitedSite> sites, double now) {
  DetailPageBuffers::Parts parts(collationIsByteOrder());
  for (size_t i = 0; i < sites.size(); ++i) {
    parts.siteTexts.add(static_cast<uint32_t>(i), sites[i].site);
    parts.rows.push_back({static_cast<uint32_t>(i), sites[i].bytes});
  }
  parts.siteTexts.rankByFoldedText();
  renderPage(out, scan, report, record, label, now, parts);
}

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics,
                     DetailPageBuffers& buffers) {
  DetailPageBuffers::Parts& parts = buffers.parts();
  parts.rows.clear();
  if (context.scan.url) {
    buffers.addSites(record, context.model.store);
    for (const SiteVisit& visit : record.sites) parts.rows.push_back({visit.site, visit.bytes});
  }
  parts.page.clear();
  renderPage(parts.page, context.scan, context.report, record, label, context.now, parts);
  const std::string path = context.report.outdir.str() + context.pageFileName(record);
  return writePageFile(path, parts.page.text(), context.inputs, diagnostics);
}

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics) {
  DetailPageBuffers buffers;
  return writeDetailPage(record, label, context, diagnostics, buffers);
}

}  // namespace ornix
