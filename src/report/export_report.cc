#include "report/export_report.h"

#include <string>

#include "report/csv_report.h"
#include "report/json_report.h"
#include "report/page_file.h"

namespace ornix {

namespace {

// Like the pages, never torn: a spreadsheet or a script that reads the
// report while the next run writes it reads the old one or the new one.
bool writeFile(const std::string& path, const std::string& text, const InputFiles* inputs,
               InterruptWatch* interrupts, Diagnostics& diagnostics) {
  return writePageFile(path, text, inputs, diagnostics, FileMode::kBinary, interrupts);
}

}  // namespace

bool writeExportReport(const ExportContext& context, OutBuffer& out, Diagnostics& diagnostics,
                       bool files, const InputFiles* inputs, InterruptWatch* interrupts) {
  const bool csv = context.report.format == ReportFormat::kCsv;
  std::string text;
  if (csv) {
    renderCsvReport(context, text);
  } else {
    renderJsonReport(context, text);
  }
  if (!context.scan.url) {
    out.write(text);
    return true;
  }
  if (!files) return false;
  const std::string folder = context.report.outdir.str();
  bool written = writeFile(folder + (csv ? "report.csv" : "report.json"), text, inputs, interrupts,
                           diagnostics);
  if (csv) {
    text.clear();
    renderCsvSites(context, text);
    written &= writeFile(folder + "report-sites.csv", text, inputs, interrupts, diagnostics);
  }
  return written;
}

}  // namespace ornix
