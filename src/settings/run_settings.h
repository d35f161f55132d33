// RunSettings: the one block of settings of a run (paths, what is read,
// how the report looks) with its built-in values, the values that hold when
// there is no settings file. It is filled in layers: these values, the first
// pass over the command-line words, the settings file (whose own defaults,
// for a file that lacks a key, stand in its key table in settings_file.cc),
// the second pass. This header owns the block and its built-in values, not
// the readers of the layers.
//
// The block is made of the parts its users take: the log readers receive
// the ScanSettings and their own log's path, the reports the ScanSettings
// (the period, filters and logs they print) and the ReportSettings.
#ifndef ORNIX_SETTINGS_RUN_SETTINGS_H_
#define ORNIX_SETTINGS_RUN_SETTINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/fixed_text.h"
#include "platform/paths.h"
#include "stats/sort_order.h"

namespace ornix {

// The closed interval of date-times a run counts: begin <= time <= end. A
// date-time counts days since 30 December 1899, the time of day as fraction.
struct Period {
  double begin = encodeDate(1900, 1, 1);  // first instant, included
  double end = encodeDate(2100, 1, 1);    // last instant, included

  bool contains(double time) const { return begin <= time && time <= end; }
};

// How a reader finds the period in its log.
enum class ScanMode {
  kFull,  // every line from the start to the end of the file (scanmode=full)
  kFast,  // the period found by bisection, for logs in time order (`fast`)
};

// True when a `login` or `ip` filter selects lines: it is neither empty nor
// "*" (both of which count every line).
inline bool isActiveFilter(std::string_view filter) { return !filter.empty() && filter != "*"; }

// What the run reads and counts, shared by the readers and the reports.
struct ScanSettings {
  bool http = true;    // read the HTTP log
  bool dial = false;   // read the dial log
  bool mail = false;   // read the mail log and the mailbox group file
  ScanMode scanMode = ScanMode::kFull;
  Period period;
  FixedText<64> login;  // login filter (isActiveFilter); "" or "*": every login
  FixedText<46> ip;     // client address filter (an IPv6 address too); "" or "*": every address
  int32_t urlLevel = 1;  // visited sites are cut after their (urlLevel + 2)-th "/"
  // Collect the visited sites, and write the HTML report as files (else the
  // main page goes to standard output).
  bool url = false;
  // Threads for the HTTP log and the HTML detail pages: 0 one per available
  // core (one per 64 MiB of the log at most), 1 a single one, N that many
  // (and as many chunks of the log, or more in a large log).
  int32_t threads = 0;
  // Not a setting: on several threads, a span of the log of more than this
  // many bytes a thread is cut into chunks of about this size (0: the
  // reader's own size), which the threads count in turn; tests make it
  // small.
  int64_t bytesPerChunk = 0;
  // Not a setting: the current year when the run started. Dates written with
  // one or two year digits, or without a year, are read relative to it.
  int currentYear = 2000;
};

// The report's form.
enum class ReportFormat {
  kText,  // the text report on standard output (`text`, format=text)
  kHtml,  // the HTML report (`html`, `cgi`, format=html, format=cgi)
  kCsv,   // the figures as CSV (`csv`, format=csv; docs/export.md)
  kJson,  // the figures as JSON (`json`, format=json; docs/export.md)
};

// How the report looks; only the reports (and the sort step) read it.
struct ReportSettings {
  ReportFormat format = ReportFormat::kText;
  // The HTML report starts with the CGI header. The `cgi` word and
  // format=cgi both set it beside the HTML format; only `text` leaves it
  // set while choosing the text report, so a later `html` writes it again.
  bool cgi = false;
  int32_t kb = 1024;        // bytes per kilobyte of the figures
  bool shownull = false;    // list users, computers and groups without traffic
  bool alias = false;       // print a member's alias in place of its name
  // The HTML report charts the HTTP traffic received per hour or day: the
  // run's on the main page, each record's on its detail page. Off, nothing
  // is counted for them and the pages are as without the key.
  bool charts = false;
  SortOrder sortOrder = SortOrder::kNone;  // group members and dial connections
  FixedText<256> outdir;     // where the HTML files go; ends with a separator
  FixedText<128> ServerName;  // NOLINT: the settings file's key; the reports' title
  FixedText<256> ServerURL;   // NOLINT: the link of the HTML report's title
  FixedText<16> pagecolor;    // the HTML colours, written as they stand
  FixedText<16> textcolor;
  FixedText<16> headercolor;
  FixedText<16> tablecolor;
  FixedText<16> tabletextcolor;
};

// Field names are the names the settings file and the words use.
struct RunSettings {
  std::string ini = "ornix.ini";  // main settings file (a name or a path)
  FixedText<255> httplog;         // the three logs
  FixedText<255> diallog;
  FixedText<255> maillog;
  FixedText<255> error;  // the error log, created anew each run
  // The POP3 account table off Windows: the path of the registry export file
  // ([inifiles] pop3, looked up beside the settings file). Windows reads the
  // registry itself and ignores it.
  FixedText<256> pop3;
  ScanSettings scan;
  ReportSettings report;
  bool runSwitch = true;  // cleared by the usage text: nothing more runs
};

// Whether `path` fits `field` whole; a folder's path (`folder`) with the
// separator that the run adds where it lacks one, since the pages' names
// are appended to it. A path longer than its field is refused, not cut: a
// cut path names another file.
template <std::size_t N>
bool pathFits(const FixedText<N>&, std::string_view path, bool folder = false) {
  const bool addsSeparator = folder && !path.empty() && !isPathSeparator(path.back());
  return path.size() + (addsSeparator ? 1 : 0) <= FixedText<N>::kCapacity;
}

// The built-in values, with `currentYear` for the date conversions.
inline RunSettings builtInSettings(int currentYear) {
  RunSettings settings;
  settings.scan.currentYear = currentYear;
  return settings;
}

}  // namespace ornix

#endif  // ORNIX_SETTINGS_RUN_SETTINGS_H_
