// The HTTP log under load: httpline alone on lines in memory, the line
// reader alone and a plain block read of the same file for comparison, and
// the whole scan (reader, parser, period test, store) over a generated log
// of about 128 MiB, with and without site lists. Run it twice or with
// --benchmark_repetitions for a warm page cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "logs/http_line.h"
#include "logs/http_scan.h"
#include "logs/line_reader.h"
#include "run/error_log.h"
#include "run/run_settings.h"
#include "stats/stats_store.h"

namespace {

constexpr int kClients = 300;
constexpr int kSites = 3000;

// Lines of the proxy's layout with a spread of clients, logins, sites,
// paths, methods and byte counts; about 160 bytes on average.
std::string makeLines(size_t bytes) {
  std::mt19937 random(2002);
  std::string text;
  text.reserve(bytes + 4096);
  int second = 0;
  while (text.size() < bytes) {
    const int client = static_cast<int>(random() % kClients);
    const int site = static_cast<int>(random() % kSites);
    const bool post = random() % 20 == 0;
    char line[512];
    const int t = second++ / 4;
    std::snprintf(line, sizeof line,
                  "10.0.%d.%d - user%d [%02d/May/2015:%02d:%02d:%02d +0200] \"%s "
                  "http://www.site%d.example/dir%u/page%u.html HTTP/1.1\" 200 %u\r\n",
                  client / 200, client % 200, client % 150, 1 + t / 86400 % 28, t / 3600 % 24,
                  t / 60 % 60, t % 60, post ? "POST" : "GET", site,
                  static_cast<unsigned>(random() % 50), static_cast<unsigned>(random() % 1000),
                  static_cast<unsigned>(random() % 200000));
    text += line;
  }
  return text;
}

// The generated log on disk, written once per process and removed at exit.
class GeneratedLog {
 public:
  GeneratedLog() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ornix-bench-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    path_ = pattern;
    const std::string text = makeLines(size_t{128} << 20);
    size_ = static_cast<int64_t>(text.size());
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      std::fprintf(stderr, "cannot write %s\n", path_.c_str());
    }
    if (fd >= 0) close(fd);
  }
  ~GeneratedLog() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::string path_;
  int64_t size_ = 0;
};

const GeneratedLog& generatedLog() {
  static const GeneratedLog log;
  return log;
}

void BM_Httpline(benchmark::State& state) {
  std::string text = makeLines(state.range(0));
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
  const GeneratedLog& log = generatedLog();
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
  const GeneratedLog& log = generatedLog();
  for (auto _ : state) {
    ornix::LineReader reader;
    reader.open(log.path());
    std::span<char> line;
    size_t pieces = 0;
    while (reader.next(line)) ++pieces;
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

// The whole phase as the run calls it, the store holding ten groups in each
// list with a few members listed, the rest falling to the last group.
// Arguments: url (site lists), and whether the lines reach the store at all
// (0: a login filter that no line passes, so that only the reader, the
// parser and the period test are measured).
void BM_ScanHttpLog(benchmark::State& state) {
  const GeneratedLog& log = generatedLog();
  ornix::RunSettings settings;
  ornix::applyDefaults(settings, 2026);
  settings.httplog = log.path();
  settings.url = static_cast<int32_t>(state.range(0));
  if (state.range(1) == 0) settings.login = "nobody";
  ornix::StatsStore store;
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
  ornix::LogEntry entry;
  ornix::ErrorLog errors;
  for (auto _ : state) {
    ornix::RunTotals totals;
    ornix::scanHttpLog(settings, entry, store, totals, errors);
    benchmark::DoNotOptimize(totals.totalReceived);
  }
  state.SetBytesProcessed(state.iterations() * log.size());
}
BENCHMARK(BM_ScanHttpLog)
    ->ArgNames({"url", "store"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
