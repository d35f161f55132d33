#include "settings/settings_file.h"

#include <initializer_list>

#include "base/ascii.h"
#include "base/date_time.h"
#include "base/diagnostics.h"
#include "platform/paths.h"
#include "settings/group_files.h"

namespace ornix {

namespace {

// The built-in directory defaults, written with the platform's separator:
// elsewhere than on Windows a backslash would be part of a file name.
std::string defaultLogDirectory() {
  const std::string sep(1, preferredSeparator());
  return sep + "Program Files" + sep + "Tavrin Pro" + sep + "logs" + sep;
}

std::string defaultOutputDirectory() { return std::string("report") + preferredSeparator(); }

// A page of the web server the report is served from; names no host, so it
// holds for a CGI report as for report files copied to a site.
constexpr std::string_view kDefaultServerUrl = "/";

constexpr std::string_view kDefaultPop3File = "pop3.reg";

// A file named in [inifiles] lives in the settings directory, unless its
// name is already absolute.
std::string settingsFilePath(const std::string& dir, std::string_view name) {
  if (isAbsolutePath(name)) return std::string(name);
  return dir + std::string(name);
}

template <std::size_t N>
void readText(const IniFile& ini, std::string_view section, std::string_view key,
              std::string_view fallback, FixedText<N>& field) {
  field = ini.readString(section, key, fallback);
}

// A path of the file into `field`, or its default where it is too long for
// the field (pathFits), the value refused.
template <std::size_t N>
void setPath(std::string_view key, const std::string& path, std::string_view fallback, bool folder,
             FixedText<N>& field, std::vector<RefusedValue>& refused) {
  if (pathFits(field, path, folder)) {
    field = path;
    return;
  }
  refused.push_back(RefusedValue{std::string(key), path, FixedText<N>::kCapacity});
  field = fallback;
}

double defaultDateTime(int year, int month, int day) {
  return encodeDateTime(year, month, day, 0, 0, 0, 0);
}

// The group files, in this order: users, computers, then mail addresses
// only when the mail switch is on by now.
void readGroupFiles(const IniFile& ini, const std::string& dir, const RunSettings& settings,
                    StatsStore& store, MailAddressMap& mailAddressMap, InputFiles& inputs,
                    Diagnostics& diagnostics) {
  struct GroupFile {
    std::string_view key;
    std::string_view fallback;
    ClientList list;
  };
  constexpr GroupFile kGroupFiles[] = {{"users", "users.ini", ClientList::kUsers},
                                       {"ip", "ip.ini", ClientList::kComputers}};
  for (const GroupFile& file : kGroupFiles) {
    const std::string name = ini.readString("inifiles", file.key, file.fallback);
    const std::string path = settingsFilePath(dir, name);
    inputs.add(path);
    const LoadStatus status = readGroupFile(path, store, file.list);
    if (status != LoadStatus::kLoaded) {
      diagnostics.printf("%s", refusalMessage(path, status).c_str());
      diagnostics.printf("Error: file %s not found! All users options ignored.\n\n",
                         printable(name).c_str());
    }
  }
  if (!settings.scan.mail) return;
  const std::string path = settingsFilePath(dir, ini.readString("inifiles", "mail", "mail.ini"));
  inputs.add(path);
  const LoadStatus status = readMailboxFile(path, mailAddressMap);
  if (status != LoadStatus::kLoaded) {
    diagnostics.printf("%s", refusalMessage(path, status).c_str());
    diagnostics.printf("Error: file %s not found! Email addresses processing as separated users.\n\n",
                       printable(path).c_str());
  }
}

// A word key's value that none of its words matches (the words compare
// exactly, case included), kept for the warning; an empty value is none.
void noteUnknownWord(std::string_view key, const std::string& value,
                     std::initializer_list<std::string_view> words,
                     std::vector<RefusedValue>& unrecognised) {
  if (value.empty()) return;
  for (std::string_view word : words) {
    if (value == word) return;
  }
  unrecognised.push_back(RefusedValue{std::string(key), value});
}

}  // namespace

std::string settingsDirectory(const std::string& programDir, std::string_view ini) {
  return holdsPathSeparator(ini) ? directoryOf(ini) : programDir;
}

// Each key's default, the value that holds when the file lacks the key,
// stands beside the key here and nowhere else.
std::vector<RefusedValue> applySettingsFile(const IniFile& ini, RunSettings& s) {
  std::vector<RefusedValue> refused;
  ScanSettings& scan = s.scan;
  ReportSettings& report = s.report;
  const std::string logDirectory = ini.readString("global", "LogDirectory", defaultLogDirectory());
  struct LogPath {
    std::string_view key;
    std::string_view fallback;
    FixedText<255>& field;
  };
  for (const LogPath& log :
       {LogPath{"http", "http.log", s.httplog}, LogPath{"dial", "dial.log", s.diallog},
        LogPath{"mail", "mail.log", s.maillog}}) {
    setPath(std::string(log.key) + " (after LogDirectory)",
            logDirectory + ini.readString("global", log.key, log.fallback),
            defaultLogDirectory() + std::string(log.fallback), false, log.field, refused);
  }
  setPath("errors", ini.readString("global", "errors", "errors.log"), "errors.log", false, s.error,
          refused);
  readText(ini, "global", "ServerName", "Tavrin", report.ServerName);
  readText(ini, "global", "ServerURL", kDefaultServerUrl, report.ServerURL);
  scan.period.begin =
      ini.readDateTime("report", "begin", scan.currentYear, defaultDateTime(2000, 1, 1));
  scan.period.end =
      ini.readDateTime("report", "end", scan.currentYear, defaultDateTime(2100, 12, 31));
  readText(ini, "report", "login", "", scan.login);
  readText(ini, "report", "ip", "", scan.ip);
  const std::string scanMode = ini.readString("global", "scanmode", "full");
  if (scanMode == "fast") scan.scanMode = ScanMode::kFast;
  noteUnknownWord("scanmode", scanMode, {"fast", "full"}, refused);
  setPath("outputDirectory", ini.readString("global", "outputDirectory", defaultOutputDirectory()),
          defaultOutputDirectory(), true, report.outdir, refused);

  // No count of bytes per kilobyte below 1 makes sense; such a value counts
  // as malformed.
  const int32_t kb = ini.readInteger("report", "kb", 1024);
  report.kb = kb > 0 ? kb : 1024;
  report.shownull = ini.readInteger("report", "shownull", 0) != 0;
  scan.urlLevel = ini.readInteger("report", "urlLevel", 1);

  const std::string format = ini.readString("report", "format", "");
  if (format == "text") report.format = ReportFormat::kText;
  if (format == "html") report.format = ReportFormat::kHtml;
  if (format == "cgi") {
    report.format = ReportFormat::kHtml;
    report.cgi = true;
  }
  if (format == "csv") report.format = ReportFormat::kCsv;
  if (format == "json") report.format = ReportFormat::kJson;
  noteUnknownWord("format", format, {"text", "html", "cgi", "csv", "json"}, refused);
  // These keys can only switch their setting one way; any other value leaves
  // what the built-in values or the first pass over the words made of it.
  if (ini.readInteger("report", "alias", 0) == 1) report.alias = true;
  if (ini.readInteger("report", "dial", 1) == 1) scan.dial = true;
  if (ini.readInteger("report", "mail", 1) == 1) scan.mail = true;
  if (ini.readInteger("report", "http", 1) == 0) scan.http = false;

  const std::string sortOrder = ini.readString("report", "sortOrder", "traffic");
  if (sortOrder == "none") report.sortOrder = SortOrder::kNone;
  if (sortOrder == "traffic") report.sortOrder = SortOrder::kTraffic;
  if (sortOrder == "name") report.sortOrder = SortOrder::kName;
  noteUnknownWord("sortOrder", sortOrder, {"none", "traffic", "name"}, refused);
  scan.url = ini.readInteger("report", "url", 1) == 1;
  // No count of threads below 0 makes sense (0: one per core).
  const int32_t threads = ini.readInteger("report", "threads", 0);
  scan.threads = threads >= 0 ? threads : 0;
  report.charts = ini.readInteger("report", "charts", 0) == 1;

  readText(ini, "html", "pagecolor", "#BDFDF0", report.pagecolor);
  readText(ini, "html", "textcolor", "#000000", report.textcolor);
  readText(ini, "html", "headercolor", "#CCCCCC", report.headercolor);
  readText(ini, "html", "tablecolor", "#FFFFFF", report.tablecolor);
  readText(ini, "html", "tabletextcolor", "#000000", report.tabletextcolor);
  return refused;
}

LoadStatus readSettingsFile(const std::string& programDir, RunSettings& settings,
                            StatsStore& store, MailAddressMap& mailAddressMap,
                            InputFiles& inputs, Diagnostics& diagnostics) {
  const std::string dir = settingsDirectory(programDir, settings.ini);
  const std::string path = holdsPathSeparator(settings.ini) ? settings.ini : dir + settings.ini;
  IniFile ini;
  inputs.add(path);
  const LoadStatus status = loadIniFile(path, ini);
  if (status != LoadStatus::kLoaded) {
    // A file refused for what it is counts as missing, after its own message.
    diagnostics.printf("%s", refusalMessage(path, status).c_str());
    diagnostics.printf("Error: file %s not found! All options set default.\n\n",
                       printable(settings.ini).c_str());
    // The account table does not depend on the settings file, as the
    // registry it stands for does not.
    settings.pop3 = settingsFilePath(dir, kDefaultPop3File);
    inputs.add(settings.pop3.str());
    return status;
  }
  for (const RefusedValue& value : applySettingsFile(ini, settings)) {
    if (value.longest == 0) {
      diagnostics.printf("Warning: %s: value \"%s\" of key %s not recognised, ignored\n",
                         printable(path).c_str(), printable(value.value).c_str(),
                         value.key.c_str());
    } else {
      diagnostics.printf(
          "Warning: %s: path \"%s\" of key %s is longer than %d characters, ignored\n",
          printable(path).c_str(), printable(value.value).c_str(), value.key.c_str(),
          static_cast<int>(value.longest));
    }
  }
  readGroupFiles(ini, dir, settings, store, mailAddressMap, inputs, diagnostics);
  settings.pop3 = settingsFilePath(dir, ini.readString("inifiles", "pop3", kDefaultPop3File));
  inputs.add(settings.pop3.str());
  return status;
}

}  // namespace ornix
