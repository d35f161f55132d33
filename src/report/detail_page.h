// writeDetailPage: the page of one user, computer or group of the HTML
// report, with the sites it visited and the bytes of each, ordered by
// sortOrder. Owns the page's layout and the site order; the page's name comes
// from html_escape.h, its footer from html_page_parts.h.
#ifndef ORNIX_REPORT_DETAIL_PAGE_H_
#define ORNIX_REPORT_DETAIL_PAGE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/diagnostics.h"
#include "base/out_buffer.h"
#include "report/html_context.h"
#include "settings/run_settings.h"
#include "stats/client_stat.h"
#include "stats/stats_store.h"

namespace ornix {

// One visited site of a record: its text and the byte count that the entry
// which first filed it carried.
struct VisitedSite {
  std::string_view site;
  int64_t bytes = 0;
};

// Writes the page of `record` to `out`. `label` is the word of the table that
// lists the record ("Computer" or "User"). `sites` are the record's sites in
// order of first visit; they are listed only when the url setting is 1:
// sortOrder traffic lists the largest byte count first (equal counts in
// descending order of the site texts), name in ascending order of the site
// texts, both compared without regard to case in the LC_COLLATE collation;
// none keeps the order of first visit. A site of 0 bytes is listed only with
// shownull. Every sort is stable. The record itself is left untouched.
void renderDetailPage(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report,
                      const ClientStat& record, std::string_view label,
                      std::span<const VisitedSite> sites, double now);

// Writes the page file of `record`, with its sites from context.model.store
// and, when the report has charts, its chart (writeRecordChart) between the
// head and the site table: outdir followed by context.pageFileName(record).
// The page reaches its file in blocks as it is made, and takes the place of
// the old page once whole (PageFile). A page that cannot be written is
// skipped, with the message PageFile gives to `diagnostics`; the result is
// then false.
bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics);

// What writeDetailPage builds its pages in, kept from page to page of one
// report (one store): the block of page text on its way to the file, the
// texts of the sites met so far and the sort keys. The pages after the
// largest one allocate nothing for their rows.
class DetailPageBuffers {
 public:
  DetailPageBuffers();
  ~DetailPageBuffers();
  DetailPageBuffers(const DetailPageBuffers&) = delete;
  DetailPageBuffers& operator=(const DetailPageBuffers&) = delete;

  // Makes the texts of the sites of `record`, from `store`, ahead of its
  // page; writeDetailPage makes those it meets missing.
  void addSites(const ClientStat& record, const StatsStore& store);
  // The same for every site of `store`, which the ranks of rankSites compare
  // alike: a page's sites rank in the same order whatever other sites are
  // ranked beside them.
  void addEverySite(const StatsStore& store);
  // Ranks the sites made so far, for the traffic order of their pages to
  // compare numbers (where the collation compares bytes): call once every
  // page's sites are made.
  void rankSites();

  struct Parts;  // detail_page.cc's own
  Parts& parts() { return *parts_; }

 private:
  std::unique_ptr<Parts> parts_;
};

// writeDetailPage in `buffers`, whose contents it replaces.
bool writeDetailPage(const ClientStat& record, std::string_view label,
                     const HtmlReportContext& context, Diagnostics& diagnostics,
                     DetailPageBuffers& buffers);

// A page to write: its record and the label of the table that lists it.
struct DetailPage {
  const ClientStat* record;
  std::string_view label;
};

// Writes every page of `pages` (writeDetailPage) on up to `threads` threads,
// as writing them one after another in that order would: the texts of all
// their sites made and ranked first, then shared by the threads; the pages of
// one file name written by one thread in their order (the later one
// remains); the messages given to `diagnostics` in the pages' order; the
// old pages they replace let go of on threads of their own (OldPages),
// all of them by the return. False when a page could not be written.
bool writeDetailPages(std::span<const DetailPage> pages, const HtmlReportContext& context,
                      int threads, Diagnostics& diagnostics);

}  // namespace ornix

#endif  // ORNIX_REPORT_DETAIL_PAGE_H_
