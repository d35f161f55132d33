// The statistics store under the HTTP scan's load: two newrec calls per line
// (computer and user), each reaching the record and its group, with and
// without site lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/error_log.h"
#include "stats/stats_store.h"

namespace {

struct Line {
  std::string address;
  std::string login;
  std::string site;
};

std::vector<Line> makeLines(int clients, int sites, int count) {
  std::vector<Line> lines;
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < count; ++i) {
    const int client = static_cast<int>(next() >> 8) % clients;
    const int site = static_cast<int>(next() >> 8) % sites;
    lines.push_back({"10.0." + std::to_string(client / 250) + "." + std::to_string(client % 250),
                     "user" + std::to_string(client),
                     "http://www.site" + std::to_string(site) + ".example/"});
  }
  return lines;
}

void BM_Newrec(benchmark::State& state) {
  const bool collectSites = state.range(0) != 0;
  const int clients = static_cast<int>(state.range(1));
  const std::vector<Line> lines = makeLines(clients, 2000, 1 << 10);  // stays in cache, as a read buffer does
  ornix::StatsStore store;
  for (ornix::ClientList list : {ornix::ClientList::kUsers, ornix::ClientList::kComputers}) {
    for (int g = 0; g < 10; ++g) {
      ornix::GroupStat& group = store.addGroup(list, "group" + std::to_string(g));
      for (int m = g; m < clients; m += 20) {
        store.addMember(group, list == ornix::ClientList::kUsers ? lines[0].login : "x", "alias");
      }
    }
  }
  ornix::LogEntry entry;
  ornix::ErrorLog errors;
  size_t i = 0;
  for (auto _ : state) {
    const Line& line = lines[i++ & (lines.size() - 1)];
    entry.clearAmounts();
    entry.received = 5120;
    entry.site = line.site;
    entry.siteSet = true;
    store.newrec(line.address, ornix::ClientList::kComputers, entry, collectSites, errors);
    store.newrec(line.login, ornix::ClientList::kUsers, entry, collectSites, errors);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Newrec)->ArgsProduct({{0, 1}, {10, 1000}});

}  // namespace
