// HtmlReportContext: what the writers of one HTML report read while it is
// written: the settings parts, the prepared model and the moment of writing.
// Owns nothing; it lives for one call of writeHtmlReport.
#ifndef ORNIX_REPORT_HTML_CONTEXT_H_
#define ORNIX_REPORT_HTML_CONTEXT_H_

#include <string>

#include "base/out_buffer.h"
#include "platform/interrupts.h"
#include "report/html_escape.h"
#include "report/page_names.h"
#include "report/report_model.h"
#include "settings/input_files.h"
#include "settings/run_settings.h"

namespace ornix {

struct HtmlReportContext {
  const ScanSettings& scan;      // period, filters, http, mail, dial, url, urlLevel
  const ReportSettings& report;  // names, colours, kb, shownull, alias, sortOrder, outdir, cgi
  const ReportModel& model;      // the figures, as prepareReport made them for HTML
  double now = 0;                // the moment of writing, for the footers
  // The file names of the detail pages (writeHtmlReport claims them before
  // the main page links to them); null: each record's own cleaned name.
  const PageNames* pages = nullptr;
  // The files the run reads, which no page may replace; null: none known.
  const InputFiles* inputs = nullptr;
  // Where the pages' temporary files are held; null: nowhere.
  InterruptWatch* interrupts = nullptr;

  // The file name of `record`'s detail page, as its row links to it.
  std::string pageFileName(const ClientStat& record) const {
    return pages != nullptr ? pages->fileName(record) : detailPageFileName(record.name.view());
  }

  // Writes the link to `record`'s detail page, pageLink(pageFileName(record)),
  // to `out`; a claimed name is linked as it is kept.
  void writePageLinkOf(OutBuffer& out, const ClientStat& record) const {
    const std::string* claimed = pages != nullptr ? pages->find(record) : nullptr;
    writePageLink(out, claimed != nullptr ? *claimed : pageFileName(record));
  }
};

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_CONTEXT_H_
