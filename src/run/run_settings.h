// RunSettings: the one block of settings of a run (paths, period, filters,
// switches, report options, colours) with its built-in values. It is filled in
// layers by applyDefaults, the command-line words and the settings file; this
// header owns the block and its defaults, not the readers of those layers.
#ifndef ORNIX_RUN_RUN_SETTINGS_H_
#define ORNIX_RUN_RUN_SETTINGS_H_

#include <cstdint>
#include <string>

#include "run/fixed_text.h"

namespace ornix {

// Values of `format`.
constexpr int32_t kFormatText = 0;
constexpr int32_t kFormatHtml = 1;
constexpr int32_t kFormatCgi = 2;

// Values of `sortOrder`.
constexpr int32_t kSortNone = 0;
constexpr int32_t kSortTraffic = 1;
constexpr int32_t kSortName = 2;


// Field names are the names the settings file and the words use. A date-time
// is a count of days since 30 December 1899 with the time of day as fraction.
struct RunSettings {
  std::string ini = "ornix.ini";  // main settings file (a name or a path)
  FixedText<255> httplog;
  FixedText<255> diallog;
  FixedText<255> maillog;
  FixedText<255> error;       // error log path
  FixedText<256> outdir;      // HTML output directory, ends with a separator
  FixedText<128> ServerName;  // NOLINT: the settings file's own key name
  FixedText<256> ServerURL;   // NOLINT
  FixedText<64> login;        // login filter; "" or "*": no filter
  FixedText<32> ip;           // IP address filter; "" or "*": no filter
  double begin = 0;           // first instant of the period, included
  double end = 0;             // last instant of the period, included
  int32_t http = 1;           // read the HTTP log
  int32_t dial = 0;           // read the dial log (only when exactly 1)
  int32_t mail = 0;           // read the mail log and the mailbox group file
  int32_t fast = 0;           // fast positioning in the logs
  int32_t format = kFormatText;
  int32_t cgi = 0;  // the HTML report starts with the CGI header
  int32_t kb = 1024;
  int32_t shownull = 0;
  int32_t urlLevel = 1;
  int32_t alias = 0;
  int32_t sortOrder = kSortNone;
  int32_t url = 0;  // collect sites and write the HTML report as files
  FixedText<16> pagecolor;
  FixedText<16> textcolor;
  FixedText<16> headercolor;
  FixedText<16> tablecolor;
  FixedText<16> tabletextcolor;
  // The POP3 account table off Windows: the path of the registry export file
  // ([inifiles] pop3, looked up beside the settings file). Windows reads the
  // registry itself and ignores it.
  FixedText<256> pop3;
  int32_t runSwitch = 1;  // cleared by the usage text: nothing more runs

  // Not a setting: the current year when the run started. Dates written with
  // one or two year digits, or without a year, are read relative to it.
  int currentYear = 2000;
};

// Sets the filters to "", the period to 1 January 1900 .. 1 January 2100 and
// the run switch to 1. `currentYear` is stored for the date conversions.
// Every other field keeps its initial value.
void applyDefaults(RunSettings& settings, int currentYear);

}  // namespace ornix

#endif  // ORNIX_RUN_RUN_SETTINGS_H_
