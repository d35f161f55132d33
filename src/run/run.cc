#include "run/run.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/date_time.h"
#include "base/diagnostics.h"
#include "base/error_log.h"
#include "base/out_buffer.h"
#include "logs/dial_reader.h"
#include "logs/http_scan.h"
#include "logs/log_files.h"
#include "logs/log_source.h"
#include "logs/mail_reader.h"
#include "platform/file_id.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "report/export_report.h"
#include "report/html_report.h"
#include "report/report_model.h"
#include "report/text_report.h"
#include "run/help.h"
#include "run/progress.h"
#include "run/words.h"
#include "settings/pop3_accounts.h"
#include "settings/settings_file.h"
#include "stats/traffic_series.h"

namespace ornix {

namespace {

double toDateTime(const LocalTime& t) {
  return encodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

Today todayOf(const LocalTime& now) {
  Today today;
  today.date = encodeDate(now.year, now.month, now.day);
  today.dayOfWeek = dayOfWeek(today.date);
  today.dayOfMonth = now.day;
  return today;
}

// The error log, created anew; where it cannot be, the readers' lines go to
// standard error and the run goes on.
std::unique_ptr<ErrorLog> openErrorLog(const RunSettings& settings, InputFiles& inputs,
                                       const Environment& env, Diagnostics& diagnostics) {
  const auto onStandardError = [&env] { return std::make_unique<ErrorLog>(env.err, false, true); };
  if (settings.error.empty()) {
    diagnostics.printf("Warning: no error log is set; error lines go to standard error\n");
    return onStandardError();
  }
  // Created anew, an error log that is one of the inputs would empty it.
  if (inputs.contains(settings.error.str())) {
    diagnostics.printf("Warning: cannot create error log %s: it is a file this run reads\n",
                       printable(settings.error.view()).c_str());
    return onStandardError();
  }
  // The file standard output or standard error already writes (error=run.txt
  // >run.txt, error=/dev/stderr >>cron.log 2>&1): opened anew it would be
  // emptied, and the two would write over each other from its start.
  FileId errorLog;
  if (fileIdOf(settings.error.str(), errorLog)) {
    for (std::FILE* stream : {env.err, env.out}) {
      FileId id;
      if (regularFileIdOf(stream, id) && id == errorLog) {
        inputs.addErrorLog(settings.error.str());
        return std::make_unique<ErrorLog>(stream, false, false, true);
      }
    }
  }
  std::FILE* file = createOrEmptyFile(settings.error.str());
  if (file == nullptr) {
    diagnostics.printf("Warning: cannot create error log %s: %s\n", printable(settings.error.view()).c_str(),
                       std::strerror(errno));
    return onStandardError();
  }
  // A log that is yet to come (no file stood at its path) named by the
  // error log's path, now that the error log stands there: the run would
  // read its own lines as the log. The file is the run's own, just made.
  if (inputs.contains(settings.error.str())) {
    std::fclose(file);
    std::remove(settings.error.str().c_str());
    diagnostics.printf("Warning: cannot create error log %s: it is a file this run reads\n",
                       printable(settings.error.view()).c_str());
    return onStandardError();
  }
  inputs.addErrorLog(settings.error.str());
  return std::make_unique<ErrorLog>(file, true);
}

void writeOut(std::FILE* stream, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int runMain(std::span<const std::string> words, const Environment& env) {
  Run run;
  RunSettings& settings = run.settings;
  Diagnostics diagnostics(env.err);
  const LocalTime started = env.clock.now();
  settings.scan.currentYear = started.year;
  const Today today = todayOf(started);

  std::string out;
  if (words.empty()) printUsage(settings, out);
  const WordsResult first = applyWords(1, words, today, settings, out);
  writeOut(env.out, out);
  if (first.outcome == WordsOutcome::kVersion) return kExitOk;
  if (first.outcome == WordsOutcome::kInvalid) {
    diagnostics.printf("Error: invalid value in word \"%s\"\n", printable(first.badWord).c_str());
    if (first.expected != nullptr) diagnostics.printf("%s\n", first.expected);
    return kExitInvalidWord;
  }
  if (!settings.runSwitch) return kExitOk;
  for (const std::string& word : first.unknownWords) {
    diagnostics.printf("Warning: unknown word \"%s\" ignored\n", printable(word).c_str());
  }

  run.totals.runStart = toDateTime(env.clock.now());
  readSettingsFile(env.programDir, settings, run.store, run.mailAddressMap, run.inputs,
                   diagnostics);
  out.clear();
  applyWords(2, words, today, settings, out);  // every value converted in pass 1
  // The page names are appended to the output folder: without its final
  // separator they would land beside it under prefixed names.
  FixedText<256>& outdir = settings.report.outdir;
  if (!outdir.empty() && !isPathSeparator(outdir.view().back())) {
    outdir = std::string(outdir.view()) + preferredSeparator();
  }

  const ScanSettings& scan = settings.scan;
  if (scan.mail) run.inputs.add(settings.maillog.str());
  if (scan.dial) run.inputs.add(settings.diallog.str());
  if (scan.http) run.inputs.add(settings.httplog.str());
  std::unique_ptr<ErrorLog> errors = openErrorLog(settings, run.inputs, env, diagnostics);
  int status = kExitOk;
  std::vector<LogOutcome> logs;  // what became of each log, for the exports
  // What a reader could not do, said where the person who runs it sees it.
  const auto tell = [&](std::string_view kind, const LogSource& log, const LogRead& read) {
    const std::string name = printable(log.name());
    const std::string failure = read.readFailed ? "read error: " + log.readFailure() : "";
    logs.push_back(LogOutcome{kind, log.name(), read.opened,
                              read.opened ? std::string() : log.openFailure(), log.compressed(),
                              read.damaged ? log.damage() : failure});
    if (!read.opened) {
      diagnostics.printf("Error: cannot open %s: %s\n", name.c_str(), log.openFailure().c_str());
      status = kExitFailure;
    }
    if (read.readWhole && log.compressed()) {
      diagnostics.printf(
          "Warning: %s is compressed: fast positioning cannot search it, it is read whole\n",
          name.c_str());
    } else if (read.readWhole) {
      diagnostics.printf(
          "Warning: %s is not a regular file: fast positioning cannot search it, it is read "
          "whole\n",
          name.c_str());
    }
    // As for a log that cannot be opened: the run goes on, and fails.
    if (read.readFailed) {
      diagnostics.printf("Error: cannot read %s: %s; its figures are those of the bytes read\n",
                         name.c_str(), printable(log.readFailure()).c_str());
      status = kExitFailure;
    }
    if (read.damaged) {
      diagnostics.printf("Error: %s is damaged: %s; the lines before the damage are counted\n",
                         name.c_str(), printable(log.damage()).c_str());
      status = kExitFailure;
    }
  };
  // A scan of a large log tells its progress, on a terminal only.
  ProgressMeter progress(env.err, isTerminal(env.err), steadySeconds);
  const auto read = [&](std::string_view kind, const FixedText<255>& path, const auto& reader) {
    const std::unique_ptr<LogSource> source = logSourceFor(path.str());
    WatchedLog log(*source, progress);
    progress.begin(log);
    const LogRead result = reader(log);
    progress.end();
    tell(kind, log, result);
  };
  if (scan.mail) {
    const std::unique_ptr<Pop3AccountSource> pop3Accounts = platformPop3Source(settings);
    read("mail", settings.maillog, [&](LogSource& log) {
      return parsemail(log, scan, run.mailAddressMap, *pop3Accounts, run.entry, run.store,
                       run.totals, *errors);
    });
  }
  if (scan.dial) {
    read("dial", settings.diallog, [&](LogSource& log) {
      return parsedial(log, scan, run.entry, run.dialConnections, run.totals, *errors);
    });
  }
  if (scan.http) {
    // Only the HTML report draws the charts; without them nothing is counted
    // for them.
    if (settings.report.charts && settings.report.format == ReportFormat::kHtml) {
      run.store.countSeries(bucketSizeFor(scan.period.begin, scan.period.end));
    }
    read("http", settings.httplog, [&](LogSource& log) {
      return scanHttpLog(log, scan, run.entry, run.store, run.totals, *errors);
    });
  }

  run.store.finishScans();
  // The dial list is in name order already: parsedial sorts it.
  run.store.sortGroupMembers(settings.report.sortOrder);

  const double now = toDateTime(env.clock.now());
  const ReportModel model =
      prepareReport(scan, settings.report, run.store, run.dialConnections, run.totals);
  {
    const ReportFormat format = settings.report.format;
    const bool exported = format == ReportFormat::kCsv || format == ReportFormat::kJson;
    // The CSV rows end in CR LF of their own.
    if (format == ReportFormat::kCsv) setBinaryOutput(env.out);
    // The error lines before the report, where the two share a file.
    errors->flush();
    OutBuffer report(env.out);
    // The HTML report's detail pages always go to the output folder, an
    // export's tables only with url=1.
    if (format == ReportFormat::kHtml || (exported && scan.url)) {
      std::string reason;
      const bool folderMade = outdir.empty() || makeDirectories(outdir.str(), reason);
      if (!folderMade) {
        diagnostics.printf("Error: cannot create %s: %s\n", printable(outdir.view()).c_str(),
                           reason.c_str());
      }
      const bool written =
          exported ? writeExportReport(ExportContext{scan, settings.report, model, logs}, report,
                                       diagnostics, folderMade, &run.inputs, env.interrupts)
                   : writeHtmlReport(scan, settings.report, model, now, report, diagnostics,
                                     folderMade, &run.inputs, env.interrupts);
      if (!written) status = kExitFailure;
    } else if (exported) {
      writeExportReport(ExportContext{scan, settings.report, model, logs}, report, diagnostics);
    } else {
      writeTextReport(scan, settings.report, model, now, report);
    }
    report.flush();
    // A closed pipe (ornix | head) is the reader's choice, not a failure.
    if (report.writeError() != 0 && report.writeError() != EPIPE) {
      diagnostics.printf("Error: cannot write the report: %s\n",
                         std::strerror(report.writeError()));
      status = kExitFailure;
    }
  }
  // Error lines lost are a failure as a report cut short is.
  if (const int error = errors->close(); error != 0) {
    diagnostics.printf("Error: cannot write error log %s: %s\n",
                       printable(settings.error.view()).c_str(), std::strerror(error));
    status = kExitFailure;
  }
  return status;
}

}  // namespace ornix
