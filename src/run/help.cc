#include "run/help.h"

#include "base/banner.h"

namespace ornix {

namespace {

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

}  // namespace

void printUsage(RunSettings& settings, std::string& out) {
  out += kBanner;
  out += kUsageContact;
  out += kUsage;
  settings.runSwitch = false;
}

}  // namespace ornix
