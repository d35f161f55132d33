#include "report/detail_page.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "report/html_escape.h"
#include "report/html_page_parts.h"
#include "report/page_file.h"
#include "report/number_format.h"
#include "report/site_order.h"
#include "report/site_texts.h"

namespace ornix {

namespace {

// One listed site of a page: its texts and its byte count.
struct PageSite {
  SiteText text;
  int64_t bytes = 0;
};

}  // namespace

// Reused from page to page: after the largest page nothing grows.
struct DetailPageBuffers::Parts {
  explicit Parts(bool byteOrder) : order(byteOrder) {}
  OutBuffer page;
  SiteTexts siteTexts;  // by site id, for every page of the report
  std::vector<PageSite> sites;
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
                  const PageSite& site, bool nameOrder) {
  out.write(cell);
  out.write("\"><p align=\"center\">");
  if (site.text.safeLink) {
    out.write("<a href=\" ");
    out.write(site.text.shown);
    out.write("\">");
  } else {
    out.write("<a href=\"#\">");
  }
  out.write(nameOrder ? " &nbsp; " : " &nbsp;  ");
  out.write(site.text.shown);
  out.write(nameOrder ? " </a></td>" : " &nbsp; </a></td>");
  out.write(cell);
  out.write("\"><p align=\"right\">&nbsp; ");
  const long double bytes = static_cast<long double>(site.bytes);
  if (bytes >= report.kb) {
    writeKbText(out, bytes, report.kb);
    out.write(" kb &nbsp; </td>");
  } else {
    writeGroupedNumber(out, bytes, 0, 10);
    out.write(" b &nbsp; </td>");
  }
  out.write("</tr>\n");
}

void renderPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                const ClientStat& record, std::string_view label, std::span<const PageSite> sites,
                double now, DetailPageBuffers::Parts& buffers) {
  writeHead(out, scan, report, record, label);
  if (scan.url) {
    const bool nameOrder = report.sortOrder == SortOrder::kName;
    std::string& cell = buffers.cell;
    cell = " <td bgcolor=\"";
    cell += report.tablecolor.c_str();
    buffers.sorted.clear();
    for (const PageSite& site : sites) {
      buffers.sorted.push_back({site.text.folded, site.text.foldedBeforeNul, site.bytes});
    }
    for (const size_t i : buffers.order.order(buffers.sorted, report.sortOrder)) {
      if (sites[i].bytes > 0 || report.shownull) {
        writeSiteRow(out, report, cell, sites[i], nameOrder);
      }
    }
  }
  out.write("</table   >\n");
  writeFooter(out, now);
}

}  // namespace

DetailPageBuffers::DetailPageBuffers() : parts_(std::make_unique<Parts>(collationIsByteOrder())) {}
DetailPageBuffers::~DetailPageBuffers() = default;

void renderDetailPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                      const ClientStat& record, std::string_view label,
                      std::span<const VisitedSite> sites, double now) {
  DetailPageBuffers::Parts parts(collationIsByteOrder());
  for (size_t i = 0; i < sites.size(); ++i) {
    parts.siteTexts.add(static_cast<uint32_t>(i), sites[i].site);
  }
  for (size_t i = 0; i < sites.size(); ++i) {
    parts.sites.push_back({parts.siteTexts[static_cast<uint32_t>(i)], sites[i].bytes});
  }
  renderPage(out, scan, report, record, label, parts.sites, now, parts);
}

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics,
                     DetailPageBuffers& reused) {
  DetailPageBuffers::Parts& buffers = reused.parts();
  std::vector<PageSite>& sites = buffers.sites;
  sites.clear();
  if (context.scan.url) {
    // Every site's texts first: adding may move those made before.
    for (const SiteVisit& visit : record.sites) {
      if (!buffers.siteTexts.contains(visit.site)) {
        buffers.siteTexts.add(visit.site, context.model.store.siteText(visit.site));
      }
    }
    for (const SiteVisit& visit : record.sites) {
      sites.push_back({buffers.siteTexts[visit.site], visit.bytes});
    }
  }
  buffers.page.clear();
  renderPage(buffers.page, context.scan, context.report, record, label, sites, context.now,
             buffers);
  const std::string path = context.report.outdir.str() + context.pageFileName(record);
  return writePageFile(path, buffers.page.text(), context.inputs, diagnostics);
}

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics) {
  DetailPageBuffers buffers;
  return writeDetailPage(record, label, context, diagnostics, buffers);
}

}  // namespace ornix
