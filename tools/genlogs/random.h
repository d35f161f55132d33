// The generator's random numbers: a small, fast generator whose sequence is
// fixed by its seed on every platform (no std distribution, whose results
// differ between standard libraries), and the 1/rank law of popularity.
// It owns no text and knows nothing of logs.
#ifndef ORNIX_GENLOGS_RANDOM_H_
#define ORNIX_GENLOGS_RANDOM_H_

#include <cstdint>
#include <vector>

namespace ornix::genlogs {

// xoshiro256** seeded through splitmix64: the same seed gives the same
// numbers everywhere.
class Random {
 public:
  // `stream` tells apart generators of one seed (one per log), so that the
  // HTTP log does not change when the dial or mail log gets more lines.
  explicit Random(uint64_t seed, uint64_t stream = 0);

  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // A whole number in [0, n); 0 for n == 0. Multiply-shift, no division.
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  // A whole number in [0, n) for wide ranges (byte counts).
  uint64_t below64(uint64_t n) { return n == 0 ? 0 : next() % n; }
  // True once in `n` draws on average.
  bool oneIn(uint32_t n) { return below(n) == 0; }
  // A number in [0, 1) with 53 random bits.
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

// Ranks 0 .. n-1 drawn with a probability proportional to 1 / (rank + 1):
// rank 0 is the most popular site or client, and a long tail follows.
class RankLaw {
 public:
  // `n` >= 1. The table holds n doubles, made once.
  explicit RankLaw(uint32_t n);
  uint32_t size() const { return static_cast<uint32_t>(cumulative_.size()); }
  // One rank; O(log n).
  uint32_t draw(Random& random) const;

 private:
  std::vector<double> cumulative_;  // the sums of 1/(r+1) up to each rank, scaled to end at 1
};

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_RANDOM_H_
