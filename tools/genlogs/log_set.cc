/*
 * Produces one folder of generated logs with the settings files that go with them, and renders the
 * figures as text. writeLogSet() prepares the folder first, then builds one Names and one TimeSpan
 * for the whole run, so that logs and settings speak of the same clients and days. Its files go
 * through writeFile(), and the first failure ends the run with `error` set. summaryText() decides
 * by the options which logs to list, so it needs the same options as the run.
 */
#include "genlogs/log_set.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "genlogs/settings_files.h"

namespace ornix::genlogs {
namespace {

// Opens `name` in the folder, lets `write` fill it through a TextOut, and
// closes it; false with `error` set when any of that fails.
template <typename Write>
bool writeFile(const std::string& folder, const char* name, bool crlf, std::string& error,
               Write write) {
  // Plain concatenation: `folder` must already end with a separator.
  const std::string path = folder + name;
  // Binary mode keeps the C library from translating line ends, so `crlf` alone decides them.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create " + path;
    return false;
  }
  bool failed = false;
  {
    // The TextOut ends before the file is closed, and its state is read after the flush, so an
    // error in the last piece counts too.
    TextOut out(file, crlf);
    write(out);
    out.flush();
    failed = out.failed();
  }
  // fclose comes first in the condition so that the file is closed even after a failed write. Its
  // own result matters because buffered data may reach the disk only then.
  if (std::fclose(file) != 0 || failed) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void add(std::string& text, const char* name, const std::string& value) {
  text += name;
  text += ": ";
  text += value;
  text += '\n';
}

// The 32-bit counts widen and land here, while the char array with the connection time converts to
// a string and takes the overload above.
void add(std::string& text, const char* name, uint64_t value) {
  add(text, name, std::to_string(value));
}

}  // namespace

bool writeLogSet(const GenOptions& o, LogSetSummary& summary, std::string& error) {
  std::error_code ec;
  // The outcome is not tested here, as absolute() sets `ec` anew; the is_directory() test below
  // decides, and it also accepts a folder that was there before.
  std::filesystem::create_directories(o.folder, ec);
  std::filesystem::path folder = std::filesystem::absolute(o.folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error = "cannot make the folder " + o.folder;
    return false;
  }
  summary.folder = folder.lexically_normal().string();
  // The normal form may already end with a separator, as when the folder was given as "logs/", so
  // one is added only when it is absent.
  if (summary.folder.back() != std::filesystem::path::preferred_separator) {
    summary.folder += static_cast<char>(std::filesystem::path::preferred_separator);
  }
  const std::string& dir = summary.folder;
  // The program writes the HTML report there but does not make the folder.
  std::filesystem::create_directories(folder / "report", ec);
  if (ec) {
    error = "cannot make the folder " + dir + "report";
    return false;
  }

  const Names names(o.clients, o.logins, o.sites);
  const TimeSpan span(o.firstDay, o.days);
  if (o.httpBytes > 0) {
    HttpLogOptions http;
    http.traffic.seed = o.seed;
    http.traffic.clients = o.clients;
    http.traffic.sites = o.sites;
    http.traffic.uniform = o.uniform;
    http.traffic.fractions = o.fractions;
    http.bytes = o.httpBytes;
    if (!writeFile(dir, "http.log", o.crlf, error,
                   [&](TextOut& out) { summary.http = writeHttpLog(http, names, span, out); })) {
      return false;
    }
  }
  // With 0 lines the left side is false and writeFile() is not called, so no empty log is created.
  if (o.dialLines > 0 && !writeFile(dir, "dial.log", o.crlf, error, [&](TextOut& out) {
        summary.dial = writeDialLog({o.seed, o.dialLines}, span, out);
      })) {
    return false;
  }
  if (o.mailLines > 0 && !writeFile(dir, "mail.log", o.crlf, error, [&](TextOut& out) {
        summary.mail = writeMailLog({o.seed, o.mailLines}, names, span, out);
      })) {
    return false;
  }
  // A log left out must not be one of an earlier set in the folder.
  for (const auto& [written, name] : {std::pair{o.httpBytes > 0, "http.log"},
                                      std::pair{o.dialLines > 0, "dial.log"},
                                      std::pair{o.mailLines > 0, "mail.log"}}) {
    // A missing file is no error for remove(), and a failure here does not end the run, as `ec` is
    // not looked at.
    if (!written) std::filesystem::remove(folder / name, ec);
  }
  OrnixIniOptions ini;
  ini.folder = dir;
  ini.span = span;
  // These flags repeat the conditions under which the logs were written, so the settings match the
  // files in the folder.
  ini.http = o.httpBytes > 0;
  ini.dial = o.dialLines > 0;
  ini.mail = o.mailLines > 0;
  // The chain stops at the first failure, so ornix.ini is written only after the other four have
  // succeeded.
  return writeFile(dir, "users.ini", o.crlf, error,
                   [&](TextOut& out) { writeUsersIni(names, out); }) &&
         writeFile(dir, "ip.ini", o.crlf, error, [&](TextOut& out) { writeIpIni(names, out); }) &&
         writeFile(dir, "mail.ini", o.crlf, error,
                   [&](TextOut& out) { writeMailIni(names, out); }) &&
         writeFile(dir, "pop3.reg", o.crlf, error,
                   [&](TextOut& out) { writePop3Reg(names, out); }) &&
         writeFile(dir, "ornix.ini", o.crlf, error, [&](TextOut& out) { writeOrnixIni(ini, out); });
}

std::string summaryText(const GenOptions& o, const LogSetSummary& s) {
  std::string text;
  add(text, "folder", s.folder);
  if (o.httpBytes > 0) {
    add(text, "http.log lines", s.http.lines);
    add(text, "http.log bytes", s.http.bytes);
    // The sums are in quarter bytes; printed as plain integers they would show four times the
    // size.
    add(text, "http.log received bytes", quartersText(s.http.receivedQuarters));
    add(text, "http.log sent bytes", quartersText(s.http.sentQuarters));
    add(text, "http.log clients", s.http.clients);
    add(text, "http.log logins", s.http.logins);
    add(text, "http.log sites", s.http.sites);
  }
  if (o.dialLines > 0) {
    // 445506 seconds give 123 hours, 45 minutes and 6 seconds, printed as "123:45:06"; the hours
    // are not wrapped into days.
    const uint64_t t = s.dial.connectedSeconds;
    char time[48];
    std::snprintf(time, sizeof time, "%llu:%02u:%02u", static_cast<unsigned long long>(t / 3600),
                  static_cast<unsigned>(t / 60 % 60), static_cast<unsigned>(t % 60));
    add(text, "dial.log lines", s.dial.lines);
    add(text, "dial.log connections", s.dial.connections);
    add(text, "dial.log connection time", time);
  }
  if (o.mailLines > 0) {
    add(text, "mail.log lines", s.mail.lines);
    add(text, "mail.log pop3 bytes", s.mail.pop3Bytes);
    add(text, "mail.log pop3 messages", s.mail.pop3Messages);
    add(text, "mail.log smtp received bytes", s.mail.smtpReceivedBytes);
    add(text, "mail.log smtp received messages", s.mail.smtpReceivedMessages);
    add(text, "mail.log queued messages", s.mail.queuedMessages);
    add(text, "mail.log relayed bytes", s.mail.relayedBytes);
    add(text, "mail.log delivered bytes", s.mail.deliveredBytes);
    add(text, "mail.log delivered messages", s.mail.deliveredMessages);
  }
  return text;
}

}  // namespace ornix::genlogs
