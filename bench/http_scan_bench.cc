// The HTTP log under load: httpline alone on lines in memory, the line
// reader alone and a plain block read of the same file for comparison, and
// the whole scan (reader, parser, period test, store) over two logs of
// about 128 MiB from tools/genlogs, with and without site lists: uniform
// traffic (the store's worst case) and bursty traffic (as a proxy sees it).
// Run it with --benchmark_repetitions for a warm page cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/error_log.h"
#include "genlogs/http_log.h"
#include "logs/http_line.h"
#include "logs/http_scan.h"
#include "logs/line_reader.h"
#include "logs/log_source.h"
#include "settings/run_settings.h"
#include "stats/stats_store.h"

namespace {

namespace gen = ornix::genlogs;

constexpr uint32_t kClients = 300;
constexpr uint32_t kLogins = 150;
constexpr uint32_t kSites = 3000;       // uniform traffic: every site as likely
constexpr uint32_t kTailSites = 30000;  // bursty traffic: a few popular sites, a long tail
constexpr uint32_t kOpenBursts = 8;     // bursty traffic: clients fetching at the same time
constexpr uint64_t kSeed = 2002;
constexpr size_t kLogBytes = size_t{128} << 20;

enum class Traffic {
  kUniform,  // client and site drawn anew for every line: the store's worst case
  kBursty,   // clients fetch several objects of one site in a row, interleaved
};

// Writes the lines of the proxy's layout (tools/genlogs), about 120 bytes
// each with CR-LF, over four weeks of May 2015. Uniform: 300 clients and
// 3000 sites drawn at random for every line. Bursty: kOpenBursts clients at
// a time, each fetching a page and its objects from one site in a row; sites
// and clients follow a 1/rank law, over 30000 sites.
void writeLines(size_t bytes, Traffic traffic, gen::TextOut& out) {
  const bool uniform = traffic == Traffic::kUniform;
  const gen::Names names(kClients, kLogins, uniform ? kSites : kTailSites);
  gen::HttpLogOptions options;
  options.traffic.seed = kSeed;
  options.traffic.clients = kClients;
  options.traffic.sites = names.sites();
  options.traffic.uniform = uniform;
  options.traffic.browsing = kOpenBursts;
  options.bytes = bytes;
  gen::writeHttpLog(options, names, gen::TimeSpan(16556, 28), out);  // from 1 May 2015
}

std::string makeLines(size_t bytes, Traffic traffic) {
  std::string text;
  text.reserve(bytes + gen::TextOut::kBlock);
  gen::TextOut out(&text, /*crlf=*/true);
  writeLines(bytes, traffic, out);
  out.flush();
  return text;
}

// A generated log on disk, written once per process and removed at exit.
class GeneratedLog {
 public:
  explicit GeneratedLog(Traffic traffic) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ornix-bench-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    path_ = pattern;
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    bool failed = file == nullptr;
    if (file != nullptr) {
      gen::TextOut out(file, /*crlf=*/true);
      writeLines(kLogBytes, traffic, out);
      out.flush();
      size_ = static_cast<int64_t>(out.size());
      failed = out.failed();
      failed = std::fclose(file) != 0 || failed;
    } else if (fd >= 0) {
      close(fd);
    }
    if (failed) std::fprintf(stderr, "cannot write %s\n", path_.c_str());
  }
  ~GeneratedLog() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::string path_;
  int64_t size_ = 0;
};

const GeneratedLog& generatedLog(Traffic traffic) {
  static const GeneratedLog uniform(Traffic::kUniform);
  if (traffic == Traffic::kUniform) return uniform;
  static const GeneratedLog bursty(Traffic::kBursty);
  return bursty;
}

Traffic trafficArg(int64_t arg) { return arg == 0 ? Traffic::kUniform : Traffic::kBursty; }

// httpline alone over lines in memory. Argument: the bytes of lines (a small
// set that stays in the cache, or a larger one).
void BM_Httpline(benchmark::State& state) {
  std::string text = makeLines(static_cast<size_t>(state.range(0)), Traffic::kUniform);
  // The reader folds CR-LF; the parser sees "\n" alone.
  std::vector<std::span<char>> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') text[i] = ' ';
    if (text[i] == '\n') {
      lines.emplace_back(text.data() + start, i + 1 - start);
      start = i + 1;
    }
  }
  ornix::LogEntry entry;
  size_t i = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    entry.clearAmounts();
    entry.line = lines[i];
    bytes += static_cast<int64_t>(lines[i].size());
    benchmark::DoNotOptimize(ornix::httpline(entry, 1, 2026));
    benchmark::DoNotOptimize(entry.received);
    if (++i == lines.size()) i = 0;
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Httpline)->Arg(8 << 10)->Arg(1 << 20);

// The floor: the same file in 256 KiB blocks, no line cutting.
void BM_ReadFileBlocks(benchmark::State& state) {
  const GeneratedLog& log = generatedLog(Traffic::kUniform);
  std::vector<char> buffer(256 * 1024);
  for (auto _ : state) {
    std::FILE* file = std::fopen(log.path().c_str(), "rb");
    std::setvbuf(file, nullptr, _IONBF, 0);
    while (std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size()) {
    }
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_ReadFileBlocks)->Unit(benchmark::kMillisecond);

void BM_LineReader(benchmark::State& state) {
  const GeneratedLog& log = generatedLog(Traffic::kUniform);
  for (auto _ : state) {
    ornix::FileLog file(log.path());
    file.open();
    ornix::LineReader reader(file);
    std::span<char> line;
    size_t pieces = 0;
    while (reader.next(line)) ++pieces;
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

// The store as the run has it: ten groups in each list with a few members
// listed, the rest falling to the last group.
void addGroups(ornix::StatsStore& store) {
  for (int g = 0; g < 10; ++g) {
    ornix::GroupStat& users =
        store.addGroup(ornix::ClientList::kUsers, "users" + std::to_string(g));
    ornix::GroupStat& computers =
        store.addGroup(ornix::ClientList::kComputers, "computers" + std::to_string(g));
    for (int m = g; m < 100; m += 10) {
      store.addMember(users, "user" + std::to_string(m), "alias");
      store.addMember(computers, "10.0.0." + std::to_string(m), "alias");
    }
  }
}

// The whole phase as the run calls it. Arguments:
// - url: site lists off (0) or on (1);
// - store: whether the lines reach the store at all (0: a login filter that
//   no line passes, so that only the reader, the parser and the period test
//   are measured);
// - bursty: the uniform log (0) or the bursty one (1);
// - fresh: 0 scans into the same store again and again (every record and
//   site known: the cost of the look-ups), 1 starts each scan with a new
//   store, as a run does (records and site lists grow during the scan).
void BM_ScanHttpLog(benchmark::State& state) {
  const GeneratedLog& log = generatedLog(trafficArg(state.range(2)));
  ornix::RunSettings settings;
  settings.scan.currentYear = 2026;
  settings.scan.url = state.range(0) != 0;
  if (state.range(1) == 0) settings.scan.login = "nobody";
  const bool fresh = state.range(3) != 0;
  auto store = std::make_unique<ornix::StatsStore>();
  addGroups(*store);
  ornix::LogEntry entry;
  ornix::ErrorLog errors;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      store = std::make_unique<ornix::StatsStore>();
      addGroups(*store);
      state.ResumeTiming();
    }
    ornix::RunTotals totals;
    ornix::FileLog file(log.path());
    ornix::scanHttpLog(file, settings.scan, entry, *store, totals, errors);
    benchmark::DoNotOptimize(totals.totalReceived);
  }
  state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_ScanHttpLog)
    ->ArgNames({"url", "store", "bursty", "fresh"})
    ->Args({0, 0, 0, 0})
    ->Args({0, 1, 0, 0})
    ->Args({0, 1, 1, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 1, 1, 0})
    ->Args({1, 1, 0, 1})
    ->Args({1, 1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
