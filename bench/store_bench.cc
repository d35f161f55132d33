// The statistics store under the HTTP scan's load: two newrec calls per line
// (computer and user), each reaching the record and its group, with and
// without site lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/error_log.h"
#include "genlogs/http_traffic.h"
#include "genlogs/names.h"
#include "stats/stats_store.h"

namespace {

struct Line {
  std::string address;
  std::string login;
  std::string site;
};

// Uniform traffic from tools/genlogs: client and site drawn anew for every
// line; the login is the client's own (or the dash, for a few clients).
std::vector<Line> makeLines(int clients, int sites, int count) {
  namespace gen = ornix::genlogs;
  const gen::Names names(clients, clients, sites);
  gen::HttpTrafficOptions options;
  options.seed = 12345;
  options.clients = static_cast<uint32_t>(clients);
  options.sites = static_cast<uint32_t>(sites);
  options.uniform = true;
  gen::HttpTraffic traffic(options);
  gen::HttpRequest r;
  std::vector<Line> lines;
  for (int i = 0; i < count; ++i) {
    traffic.next(r);
    lines.push_back({std::string(names.address(r.client)), std::string(names.loginColumn(r.client)),
                     "http://" + std::string(names.host(r.site)) + "/"});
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
