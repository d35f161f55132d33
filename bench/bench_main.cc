// Benchmarks of the program's units. The scan benchmarks live beside this
// file in their own sources.
#include <benchmark/benchmark.h>

#include "report/number_format.h"

namespace {

void BM_KbText(benchmark::State& state) {
  long double bytes = 1264196608;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ornix::kbText(bytes, 1024));
    bytes += 1;
  }
}
BENCHMARK(BM_KbText);

}  // namespace
