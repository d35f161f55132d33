// Fuzz target: whole runs of the program (runMain) over the input as the
// HTTP log, with fixed settings, group files and POP3 accounts and a fixed
// clock: the text report and the HTML report with its detail pages, both
// with the input read as the dial and the mail log too, and the HTML page
// behind the CGI header over the HTTP log alone, with fast positioning over
// a short period and a login filter. The settings, the log and the report
// go to the scratch folder of the process; the log is replaced by every
// input and the report folder removed after it. Standard output and
// standard error go to /dev/null. Beside the sanitizers it checks that a
// run ends with status 0 and leaves no file open.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "run/run.h"

namespace ornix {
namespace {

// The main settings file; FOLDER stands for the scratch folder.
constexpr std::string_view kSettings =
    "[global]\n"
    "LogDirectory=FOLDER\n"
    "http=http.log\n"
    "dial=http.log\n"
    "mail=http.log\n"
    "errors=FOLDERerrors.log\n"
    "scanmode=full\n"
    "outputDirectory=FOLDERreport/\n"
    "ServerName=Fuzzed gateway\n"
    "ServerURL=/\n"
    "[report]\n"
    "begin=01.01.2000 00:00:00\n"
    "end=31.12.2100 00:00:00\n"
    "login=*\n"
    "ip=*\n"
    "kb=1000\n"
    "shownull=1\n"
    "urlLevel=2\n"
    "format=text\n"
    "alias=1\n"
    "dial=0\n"
    "mail=0\n"
    "sortOrder=SORT\n"
    "url=URL\n"
    "[html]\n"
    "pagecolor=#BDFDF0\n"
    "textcolor=#000000\n"
    "[inifiles]\n"
    "users=users.ini\n"
    "ip=ip.ini\n"
    "mail=mail.ini\n"
    "pop3=pop3.reg\n";

constexpr std::string_view kUsers =
    "[Management]\nanna=Anna Petrova\nboris=Boris <b>Ivanov</b>\n"
    "[Engineering]\nchen=Chen Wei\n"
    "[Everyone else]\n";
constexpr std::string_view kComputers =
    "[Management]\n10.0.0.11=Anna's desk\n10.0.0.12=Boris's desk\n"
    "[Other computers]\n";
constexpr std::string_view kMailboxes =
    "[anna]\n1=anna@office.example\n2=a.petrova@office.example\n"
    "[boris]\n1=boris@office.example\n";
constexpr std::string_view kPop3Accounts =
    "REGEDIT4\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\Account1]\n"
    "\"server\"=\"pop.isp.example\"\n\"user\"=\"office.anna\"\n\"mbox\"=\"anna\"\n";

std::string replaced(std::string_view text, std::string_view name, std::string_view by) {
  std::string result(text);
  for (size_t at = result.find(name); at != std::string::npos; at = result.find(name, at)) {
    result.replace(at, name.size(), by);
    at += by.size();
  }
  return result;
}

// The settings in the scratch folder, and the stream for standard output
// and standard error; made once per process.
struct Fixture {
  Fixture() {
    const std::string settings = replaced(kSettings, "FOLDER", fuzz_support::scratchFolder());
    traffic = fuzz_support::scratchFile(
        "ornix.ini", replaced(replaced(settings, "SORT", "traffic"), "URL", "1"));
    byName = fuzz_support::scratchFile(
        "byname.ini", replaced(replaced(settings, "SORT", "name"), "URL", "0"));
    fuzz_support::scratchFile("users.ini", kUsers);
    fuzz_support::scratchFile("ip.ini", kComputers);
    fuzz_support::scratchFile("mail.ini", kMailboxes);
    fuzz_support::scratchFile("pop3.reg", kPop3Accounts);
    devNull = std::fopen("/dev/null", "w");
    if (devNull == nullptr) fuzz_support::fail("cannot open /dev/null");
  }
  ~Fixture() { std::fclose(devNull); }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  std::string traffic;  // sites collected, pages written, members by traffic
  std::string byName;   // no sites, the main page on standard output, members by name
  std::FILE* devNull = nullptr;
};

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view bytes) {
  static const Fixture fixture;
  // Monday 21 December 2026, noon.
  static const FixedClock clock(LocalTime{2026, 12, 21, 12, 0, 0, 0});
  const DescriptorCheck descriptors("a run");
  scratchFile("http.log", bytes);

  const Environment env{clock, scratchFolder(), fixture.devNull, fixture.devNull};
  const std::vector<std::vector<std::string>> runs = {
      {"ini=" + fixture.traffic, "text", "full"},
      {"ini=" + fixture.traffic, "html", "full"},
      {"ini=" + fixture.byName, "cgi", "fast", "begin=14.12.2026 08:00:00",
       "end=15.12.2026 23:59:59", "login=anna"},
  };
  for (const std::vector<std::string>& words : runs) {
    if (runMain(words, env) != kExitOk) fail("a run did not end with status 0", words[1]);
  }
  // The detail pages are named after the log's clients: without this the
  // folder would gain pages with every input.
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder() + "report", ignored);
  descriptors.check();
}

}  // namespace ornix
