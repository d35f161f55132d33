#include "report/export_report.h"

#include <cstdio>
#include <string>

#include "report/csv_report.h"
#include "report/html_page_parts.h"
#include "report/json_report.h"

namespace ornix {

namespace {

bool writeFile(const std::string& path, const std::string& text, const InputFiles* inputs,
               Diagnostics& diagnostics) {
  std::FILE* file = createPageFile(path, inputs, diagnostics, "wb");
  if (file == nullptr) return false;
  {
    OutBuffer page(file);
    page.write(text);
  }
  std::fclose(file);
  return true;
}

}  // namespace

bool writeExportReport(const ExportContext& context, OutBuffer& out, Diagnostics& diagnostics,
                       bool files, const InputFiles* inputs) {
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
  bool written = writeFile(folder + (csv ? "report.csv" : "report.json"), text, inputs, diagnostics);
  if (csv) {
    text.clear();
    renderCsvSites(context, text);
    written &= writeFile(folder + "report-sites.csv", text, inputs, diagnostics);
  }
  return written;
}

}  // namespace ornix
