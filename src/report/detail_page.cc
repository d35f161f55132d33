#include "report/detail_page.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/text_index.h"
#include "platform/process.h"
#include "report/html_charts.h"
#include "report/html_escape.h"
#include "report/html_page_parts.h"
#include "report/number_format.h"
#include "report/old_pages.h"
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
  OutBuffer page;       // the block of the page on its way to its file
  OutBuffer chart;      // the record's chart, for the page to place
  SiteTexts siteTexts;  // by site id, for every page of the report
  // Where the pages' site texts are: siteTexts, or those of the buffers
  // of another thread, made and ranked before any page.
  const SiteTexts* sharedTexts = nullptr;
  const SiteTexts& texts() const { return sharedTexts != nullptr ? *sharedTexts : siteTexts; }
  std::vector<VisitRow> rows;
  std::vector<int64_t> sums;  // the rows' byte counts, as the store gives them
  std::vector<RankedSite> ranked;
  std::vector<SortedSite> sorted;
  SiteOrder order;
  std::string cell;  // the start of a row's cells, up to the colour's end
};

namespace {

// The page's head up to the paragraph that names the record; the site
// table's start follows (writeTableStart), a chart between them.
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
  out.write("</p><p></p><p></p>");
}

void writeTableStart(OutBuffer& out, const ReportSettings& report) {
  out.write("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>");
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
  if (siteBytes >= report.kb) {
    writeWholeKbText(out, siteBytes, report.kb);
    out.write(" kb &nbsp; </td>");
  } else {
    writeWholeGrouped(out, siteBytes, 10);
    out.write(" b &nbsp; </td>");
  }
  out.write("</tr>\n");
}

// The positions of `rows` in the order the page lists them (SiteOrder):
// from counts and ranks alone where they decide, else from the texts.
const std::vector<size_t>& listingOrder(std::span<const VisitRow> rows, SortOrder sortOrder,
                                        DetailPageBuffers::Parts& parts) {
  const SiteTexts& texts = parts.texts();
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

// `chart`: the record's chart, or empty.
void renderPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                const ClientStat& record, std::string_view label, double now,
                std::string_view chart, DetailPageBuffers::Parts& parts) {
  writeHead(out, scan, report, record, label);
  out.write(chart);
  writeTableStart(out, report);
  if (scan.url) {
    const bool nameOrder = report.sortOrder == SortOrder::kName;
    std::string& cell = parts.cell;
    cell = " <td bgcolor=\"";
    cell += report.tablecolor.c_str();
    const std::span<const VisitRow> rows = parts.rows;
    const SiteTexts& texts = parts.texts();
    const std::vector<size_t>& order = listingOrder(rows, report.sortOrder, parts);
    // Each row's data comes from three places in no order of memory, each
    // found from the one before: fetched ahead in steps of about the time
    // one takes to arrive.
    constexpr size_t kAhead = 8;
    const size_t count = order.size();
    for (size_t k = 0; k < count; ++k) {
      if (k + 3 * kAhead < count) __builtin_prefetch(&rows[order[k + 3 * kAhead]]);
      if (k + 2 * kAhead < count) texts.prefetchPlace(rows[order[k + 2 * kAhead]].site);
      if (k + kAhead < count) texts.prefetch(rows[order[k + kAhead]].site);
      const VisitRow& row = rows[order[k]];
      if (row.bytes > 0 || report.shownull) {
        writeSiteRow(out, report, cell, texts[row.site], row.bytes, nameOrder);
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
  for (const uint32_t site : record.sites) {
    if (!parts_->siteTexts.contains(site)) parts_->siteTexts.add(site, store.siteText(site));
  }
}

void DetailPageBuffers::addEverySite(const StatsStore& store) {
  for (uint32_t site = 0; site < store.siteCount(); ++site) {
    if (!parts_->siteTexts.contains(site)) parts_->siteTexts.add(site, store.siteText(site));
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
  renderPage(out, scan, report, record, label, now, {}, parts);
}

namespace {

// writeDetailPage once the texts of the record's sites are made.
bool writePage(const ClientStat& record, std::string_view label, const HtmlReportContext& context,
               Diagnostics& diagnostics, DetailPageBuffers::Parts& parts,
               OldPages* oldPages = nullptr, const PageFolder* folder = nullptr) {
  parts.rows.clear();
  if (context.scan.url) {
    context.model.store.siteSums(record, parts.sums);
    for (size_t i = 0; i < record.sites.size(); ++i) {
      parts.rows.push_back({record.sites[i], parts.sums[i]});
    }
  }
  parts.chart.clear();
  writeRecordChart(parts.chart, context, record, label);
  PageFile file(context.report.outdir.str() + context.pageFileName(record), FileMode::kText,
                context.interrupts);
  if (!file.create(context.inputs, diagnostics, folder)) return false;
  // The page goes to its file in blocks as its rows are made: a group's
  // page of many thousand sites is megabytes, which no buffer holds whole.
  OutBuffer& out = parts.page;
  out.attach(file.file());
  struct Detach {
    OutBuffer& out;
    ~Detach() { out.detach(); }
  } detach{out};
  renderPage(out, context.scan, context.report, record, label, context.now, parts.chart.text(),
             parts);
  out.flush();
  return file.commit(out.writeError(), diagnostics, oldPages);
}

}  // namespace

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics,
                     DetailPageBuffers& buffers) {
  if (context.scan.url) buffers.addSites(record, context.model.store);
  return writePage(record, label, context, diagnostics, buffers.parts());
}

bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics) {
  DetailPageBuffers buffers;
  return writeDetailPage(record, label, context, diagnostics, buffers);
}

bool writeDetailPages(std::span<const DetailPage> pages, const HtmlReportContext& context,
                      int threads, Diagnostics& diagnostics) {
  // The pages of each file name, in order: one thread's work. Names that
  // differ in case only are one file where file names ignore case.
  std::vector<std::vector<size_t>> byFile;
  std::unordered_map<std::string, size_t, TextHash> fileOf;
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string file = context.pageFileName(*pages[i].record);
    foldInPlace(file.data(), file.size());
    const auto [at, added] = fileOf.emplace(std::move(file), byFile.size());
    if (added) byFile.emplace_back();
    byFile[at->second].push_back(i);
  }
  DetailPageBuffers shared;
  if (context.scan.url) {
    // Where the pages' rows outnumber the store's sites (on a busy log each
    // site is on hundreds of pages), the sites one by one rather than each
    // page's rows.
    const StatsStore& store = context.model.store;
    size_t rows = 0;
    for (const DetailPage& page : pages) rows += page.record->sites.size();
    if (rows > store.siteCount()) {
      shared.addEverySite(store);
    } else {
      for (const DetailPage& page : pages) shared.addSites(*page.record, store);
    }
    shared.rankSites();
  }
  std::vector<std::string> said(pages.size());  // each page's messages
  std::vector<uint8_t> written(pages.size(), 1);
  std::atomic<size_t> next{0};
  // A thread for every few pages at most: a page is written in microseconds.
  constexpr size_t kPagesPerThread = 16;
  const size_t helpers =
      std::min(static_cast<size_t>(std::max(threads, 1)) - 1, byFile.size() / kPagesPerThread);
  // The old pages are let go of while the pages are written, on two threads
  // for each writing one: where freeing a page waits for the disk (a
  // discard a file), several waits at once take little longer than one,
  // and fewer threads fell behind the writers, who then let go themselves.
  constexpr int kMostReleasers = 16;
  OldPages oldPages(std::min(2 * std::max(threads, 1), kMostReleasers),
                    OldPages::mostHeldFor(openFileLimit(), helpers + 1));
  // What stands in the folder, read once: the pages not there yet then
  // need no look each. A folder of many more files than pages is not read.
  const PageFolder folder(context.report.outdir.str(), 4 * pages.size() + 4096);
  const auto work = [&](DetailPageBuffers::Parts& parts) {
    for (size_t file; (file = next.fetch_add(1, std::memory_order_relaxed)) < byFile.size();) {
      for (const size_t i : byFile[file]) {
        Diagnostics messages;
        written[i] = writePage(*pages[i].record, pages[i].label, context, messages, parts,
                               &oldPages, &folder);
        said[i] = messages.text();
      }
    }
  };
  // A failure on any thread (memory that runs out) stops the others and
  // goes on from here once all have ended, as on one thread.
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto fail = [&] {
    const std::lock_guard<std::mutex> hold(failureLock);
    if (!failure) failure = std::current_exception();
    next.store(byFile.size());
  };
  std::vector<std::thread> running;
  try {
    for (size_t t = 0; t < helpers; ++t) {
      running.emplace_back([&] {
        try {
          DetailPageBuffers own;
          own.parts().sharedTexts = &shared.parts().siteTexts;
          work(own.parts());
        } catch (...) {
          fail();
        }
      });
    }
  } catch (const std::exception&) {
    // No more threads to be had: those running share the pages.
  }
  try {
    work(shared.parts());
  } catch (...) {
    fail();
  }
  for (std::thread& thread : running) thread.join();
  if (failure) std::rethrow_exception(failure);
  bool allWritten = true;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!said[i].empty()) diagnostics.printf("%s", said[i].c_str());
    allWritten &= written[i] != 0;
  }
  return allWritten;
}

}  // namespace ornix
