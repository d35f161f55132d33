#include "report/detail_page.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "report/html_escape.h"
#include "report/html_page_parts.h"
#include "report/number_format.h"

namespace ornix {

namespace {

void appendFolded(std::string& out, std::string_view text) {
  for (const char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text that compares byte-wise as `text` compares with strcoll.
std::string collationKey(const std::string& text) {
  const size_t size = std::strxfrm(nullptr, text.c_str(), 0);
  std::string key(size, '\0');
  std::strxfrm(key.data(), text.c_str(), size + 1);
  return key;
}

// The positions of `sites` in the order the page lists them. Traffic and
// name sort the combined texts "bytes site" and "site bytes", so that equal
// byte counts fall back on the site and equal sites on the bytes; the byte
// text is the 15-digit zero-padded count, which orders like the number. The
// texts are compared in the LC_COLLATE collation (byte-wise in the C locale)
// after ASCII letters are folded to lower case.
std::vector<size_t> listingOrder(std::span<const VisitedSite> sites, SortOrder sortOrder) {
  std::vector<size_t> order(sites.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (sortOrder != SortOrder::kTraffic && sortOrder != SortOrder::kName) return order;

  // Each text is transformed once (strxfrm), so that the sort compares
  // bytes instead of calling strcoll for every comparison.
  std::vector<std::string> keys(sites.size());
  std::string text;
  for (size_t i = 0; i < sites.size(); ++i) {
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%015lld", static_cast<long long>(sites[i].bytes));
    text.clear();
    if (sortOrder == SortOrder::kTraffic) {
      text += bytes;
      text += ' ';
      appendFolded(text, sites[i].site);
    } else {
      appendFolded(text, sites[i].site);
      text += ' ';
      text += bytes;
    }
    keys[i] = collationKey(text);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  // Traffic reads the ascending list from its end: the largest count first.
  if (sortOrder == SortOrder::kTraffic) std::reverse(order.begin(), order.end());
  return order;
}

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
void writeSiteRow(OutBuffer& out, const ReportSettings& report, const VisitedSite& visit,
                  bool nameOrder) {
  const char* r = report.tablecolor.c_str();
  const std::string site = htmlEscaped(visit.site);
  const bool safe = isSafeSiteLink(visit.site);
  out.printf(" <td bgcolor=\"%s\"><p align=\"center\">", r);
  if (nameOrder) {
    if (safe) {
      out.printf("<a href=\" %s\"> &nbsp; %s </a></td>", site.c_str(), site.c_str());
    } else {
      out.printf("<a href=\"#\"> &nbsp; %s </a></td>", site.c_str());
    }
  } else {
    if (safe) {
      out.printf("<a href=\" %s\"> &nbsp;  %s &nbsp; </a></td>", site.c_str(), site.c_str());
    } else {
      out.printf("<a href=\"#\"> &nbsp;  %s &nbsp; </a></td>", site.c_str());
    }
  }
  out.printf(" <td bgcolor=\"%s\"><p align=\"right\">", r);
  const long double bytes = static_cast<long double>(visit.bytes);
  if (bytes >= report.kb) {
    out.printf("&nbsp; %s kb &nbsp; </td>", kbText(bytes, report.kb).c_str());
  } else {
    out.printf("&nbsp; %s b &nbsp; </td>", groupedNumber(bytes, 0, 10).c_str());
  }
  out.write("</tr>\n");
}

}  // namespace

void renderDetailPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                      const ClientStat& record, std::string_view label,
                      std::span<const VisitedSite> sites, double now) {
  writeHead(out, scan, report, record, label);
  if (scan.url) {
    for (const size_t i : listingOrder(sites, report.sortOrder)) {
      if (sites[i].bytes > 0 || report.shownull) {
        writeSiteRow(out, report, sites[i], report.sortOrder == SortOrder::kName);
      }
    }
  }
  out.write("</table   >\n");
  writeFooter(out, now);
}

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics) {
  const std::string path = context.report.outdir.str() + context.pageFileName(record);
  std::FILE* file = createPageFile(path, context.inputs, diagnostics);
  if (file == nullptr) return false;
  std::vector<VisitedSite> sites;
  if (context.scan.url) {
    sites.reserve(record.sites.size());
    for (const SiteVisit& visit : record.sites) {
      sites.push_back({context.model.store.siteText(visit.site), visit.bytes});
    }
  }
  {
    OutBuffer out(file);
    renderDetailPage(out, context.scan, context.report, record, label, sites, context.now);
  }
  std::fclose(file);
  return true;
}

bool writeDetailPages(std::span<const DetailPage> pages, const HtmlReportContext& context,
                      int threads, Diagnostics& diagnostics) {
  // The pages of each file name, in order: one thread's work. Names that
  // differ in case only are one file where file names ignore case.
  std::vector<std::vector<size_t>> byFile;
  std::unordered_map<std::string, size_t> fileOf;
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string file = context.pageFileName(*pages[i].record);
    foldInPlace(file.data(), file.size());
    const auto [at, added] = fileOf.emplace(std::move(file), byFile.size());
    if (added) byFile.emplace_back();
    byFile[at->second].push_back(i);
  }
  std::vector<std::string> said(pages.size());  // each page's messages
  std::vector<uint8_t> written(pages.size(), 1);
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t file; (file = next.fetch_add(1, std::memory_order_relaxed)) < byFile.size();) {
      for (const size_t i : byFile[file]) {
        Diagnostics messages;
        written[i] = writeDetailPage(*pages[i].record, pages[i].label, context, messages);
        said[i] = messages.text();
      }
    }
  };
  // A thread for every few pages at most: a page is written in microseconds.
  constexpr size_t kPagesPerThread = 16;
  const size_t helpers = std::min(static_cast<size_t>(std::max(threads, 1)) - 1,
                                  byFile.size() / kPagesPerThread);
  std::vector<std::thread> running;
  for (size_t t = 0; t < helpers; ++t) running.emplace_back(work);
  work();
  for (std::thread& thread : running) thread.join();
  bool allWritten = true;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!said[i].empty()) diagnostics.printf("%s", said[i].c_str());
    allWritten &= written[i] != 0;
  }
  return allWritten;
}

}  // namespace ornix
