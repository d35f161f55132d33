// Benchmarks of the program's units. The scan benchmarks live beside this
// file in their own sources.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "report/number_format.h"
#include "report/page_names.h"

namespace {

void BM_KbText(benchmark::State& state) {
  long double bytes = 1264196608;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ornix::kbText(bytes, 1024));
    bytes += 1;
  }
}
BENCHMARK(BM_KbText);

// The page names of records whose names all clean to one ("a::<", "a:<:",
// ...), as a hostile log can bring them: the time a name should stay flat
// in their number.
void BM_PageNamesOfOneCleanedName(benchmark::State& state) {
  std::deque<ornix::ClientStat> records(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < records.size(); ++i) {
    std::string name = "a";
    for (int bit = 0; bit < 16; ++bit) name += (i >> bit & 1) != 0 ? '<' : ':';
    records[i].name = name;
  }
  for (auto _ : state) {
    ornix::PageNames pages;
    for (const ornix::ClientStat& record : records) pages.claim(record);
    benchmark::DoNotOptimize(pages);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PageNamesOfOneCleanedName)->Arg(1000)->Arg(20000);

}  // namespace
