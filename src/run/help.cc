/*
 * Builds the texts that answer a request for help or for the version, appending them to a string
 * the caller prints. The long help is the usage text plus a second block, so the two can't drift
 * apart. Both help paths also clear settings.runSwitch, which runMain tests after it has written
 * the text and before it reads the settings file or a log; the version path leaves the settings
 * alone.
 */
#include "run/help.h"

#include "base/banner.h"
#include "base/version.h"

namespace ornix {

namespace {

// One string made of adjacent literals: each line has to carry its own \n, or it runs into the
// next. A word added to the program belongs here or in kMoreHelp, since nothing derives these
// lists from the code that reads the words.
constexpr const char kUsage[] =
    "sample: login=admin ip=127.0.0.1 Begin=\"1.04.2000 23:00:05\" END=\"1.05.2000 23:00:05\"\n"
    "httplog      - http log filename, default \"http.log\"\n"
    "login        - filter for login, default \"*\"\n"
    "ip           - filter for ip-address, default \"*\"\n"
    "begin        - begin date an time, default \"1.01.2000 00:00:00\" \n"
    "end          - end date an time, default \"31.12.2100 00:00:00\"\n"
    "today        - statistic for today\n"
    "week         - statistic for current week, start in monday\n"
    "days=n       - statistic for last n days, today included\n"
    "html         - report in html-format\n"
    "cgi          - add header \"Content-type: text/html\" in html-report, use for cgi-mode\n"
    "http         - parse http.log\n"
    "dial         - parse dial.log\n"
    "mail         - parse mail.log\n"
    "full         - parse http.log,mail.log and dial.log\n"
    "fast         - enable fast search in log (only for serial log's!), default disabled\n"
    "ini=file.ini - change main ini-file, default ornix.ini\n"
    "outdir=path   - set output directory for report surfing statistic\n"
    "? or /? or -h or help or no parameters - type this text\n"
    "default - all keys default and reading from ornix.ini\n";

// What --help adds to the usage text: the words the usage text leaves out,
// the exit statuses and where to read on.
constexpr const char kMoreHelp[] =
    "\n"
    "More words:\n"
    "month        - statistic for current month, start on the 1st\n"
    "text         - report as plain text (the default)\n"
    "csv          - report as CSV, exact figures (report.csv, report-sites.csv with url=1)\n"
    "json         - report as JSON, exact figures (report.json with url=1)\n"
    "nodial       - do not parse dial.log\n"
    "diallog=file - dial log filename\n"
    "maillog=file - mail log filename\n"
    "error=file   - error log filename, default \"errors.log\"\n"
    "threads=n    - threads for http.log, default 0: one per core (1: one thread)\n"
    "--help       - type this text\n"
    "--version    - type the version\n"
    "\n"
    "Keys and values are case-insensitive; file names keep their case, except on Windows.\n"
    "The settings file (ornix.ini) and the group files (users.ini, ip.ini, mail.ini)\n"
    "hold the other settings: log folder, period, filters, kb, shownull, urlLevel,\n"
    "format, alias, sortOrder, url, threads and the HTML colours.\n"
    "\n"
    "Exit status: 0 the report was written; 1 a log could not be read or a report\n"
    "could not be written in full; 2 an invalid word, nothing read or written.\n"
    "\n"
    "Documentation: the manual page ornix(1), README.md and docs/ of the sources,\n"
    "https://ornix.example.org/\n";

}  // namespace

// printUsage goes first because kMoreHelp continues its list, opening with an empty line to set
// itself apart; that call also clears the run switch, so it isn't repeated here.
void printHelp(RunSettings& settings, std::string& out) {
  printUsage(settings, out);
  out += kMoreHelp;
}

// Takes no settings and so can't stop the run itself: runMain returns on the outcome kVersion
// instead.
void printVersion(std::string& out) {
  out += "ornix ";
  out += kVersion;
  out += '\n';
  out += kBanner;
  out += '\n';
}

// runMain calls this directly when there are no words, then passes the same string on to
// applyWords, so the text must be appended and not assigned. No line break is added between the
// three parts; any that is needed has to be in the texts themselves.
void printUsage(RunSettings& settings, std::string& out) {
  out += kBanner;
  out += kUsageContact;
  out += kUsage;
  // With the switch off, runMain returns kExitOk once the text is out, unless a word was invalid,
  // which it checks first.
  settings.runSwitch = false;
}

}  // namespace ornix
