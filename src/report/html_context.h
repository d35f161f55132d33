// HtmlReportContext: what the writers of one HTML report share while it is
// written: the settings parts they read, the prepared model, the moment of
// writing and where failures are told. Owns nothing; it lives for one call
// of writeHtmlReport.
#ifndef ORNIX_REPORT_HTML_CONTEXT_H_
#define ORNIX_REPORT_HTML_CONTEXT_H_

#include "base/diagnostics.h"
#include "report/report_model.h"
#include "settings/run_settings.h"

namespace ornix {

struct HtmlReportContext {
  const ScanSettings& scan;      // period, filters, http, mail, dial, url, urlLevel
  const ReportSettings& report;  // names, colours, kb, shownull, alias, sortOrder, outdir, cgi
  const ReportModel& model;      // the figures, as prepareReport made them for HTML
  double now = 0;                // the moment of writing, for the footers
  // Receives "Error: cannot create PATH: REASON" for every page file that
  // cannot be created.
  Diagnostics& diagnostics;
  // Cleared when a page file could not be created.
  bool allPagesCreated = true;
};

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_CONTEXT_H_
