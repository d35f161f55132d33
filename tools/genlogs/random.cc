/*
 * Sets up the generator's state and the table of ranks ahead of time. After that, a draw costs one
 * random number and a binary search.
 */
#include "genlogs/random.h"

#include <algorithm>

namespace ornix::genlogs {

Random::Random(uint64_t seed, uint64_t stream) {
  uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
  for (uint64_t& s : s_) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    s = z ^ (z >> 31);
  }
}

RankLaw::RankLaw(uint32_t n) : cumulative_(std::max<uint32_t>(n, 1)) {
  double sum = 0;
  for (size_t r = 0; r < cumulative_.size(); ++r) {
    sum += 1.0 / static_cast<double>(r + 1);
    cumulative_[r] = sum;
  }
  for (double& c : cumulative_) c /= sum;
  cumulative_.back() = 1.0;  // rounding must not leave a gap at the end
}

uint32_t RankLaw::draw(Random& random) const {
  const double u = random.unit();
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), u);
  return static_cast<uint32_t>(std::min<size_t>(it - cumulative_.begin(), cumulative_.size() - 1));
}

}  // namespace ornix::genlogs
