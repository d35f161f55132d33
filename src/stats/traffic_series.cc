/*
 * Turns date-times into whole hour or day numbers and back, and sums bytes under those numbers.
 * Adding looks only at the last part, so one bucket may end up in several parts until buckets()
 * sorts and combines them. A bucket number doesn't carry its size, so series added together must
 * share one BucketSize.
 */
#include "stats/traffic_series.h"

#include <algorithm>
#include <cmath>

#include "base/whole_number.h"

namespace ornix {

namespace {

constexpr int64_t kMillisecondsPerHour = 3600000;
constexpr int64_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;

int64_t millisecondsOf(BucketSize size) {
  return size == BucketSize::kHour ? kMillisecondsPerHour : kMillisecondsPerDay;
}

// Division that rounds toward minus infinity: the moments before the origin
// belong to the bucket that begins before them.
int64_t floorDivide(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

BucketSize bucketSizeFor(double periodBegin, double periodEnd) {
  return periodEnd - periodBegin <= 2 ? BucketSize::kHour : BucketSize::kDay;
}

int64_t bucketOf(double dateTime, BucketSize size) {
  // Dates of years 1 to 9999 only reach this: far inside the 64-bit range.
  const auto milliseconds = static_cast<int64_t>(std::llround(dateTime * kMillisecondsPerDay));
  // With days, -0.25 is -21600000 ms: plain division gives 0, the floor gives -1.
  return floorDivide(milliseconds, millisecondsOf(size));
}

double bucketStart(int64_t bucket, BucketSize size) {
  if (size == BucketSize::kDay) return static_cast<double>(bucket);
  // The floor keeps the hour within 0 to 23: bucket -1 gives day -1 and hour 23, so -1 + 23/24.
  const int64_t day = floorDivide(bucket, 24);
  return static_cast<double>(day) + static_cast<double>(bucket - day * 24) / 24;
}

void TrafficSeries::add(int64_t bucket, int64_t bytes) {
  if (!parts_.empty() && parts_.back().bucket == bucket) {
    parts_.back().bytes = saturatingSum(parts_.back().bytes, bytes);
    return;
  }
  parts_.push_back({bucket, bytes});
}

void TrafficSeries::addSeries(const TrafficSeries& other) {
  for (const TrafficBucket& part : other.parts_) add(part.bucket, part.bytes);
}

std::vector<TrafficBucket> TrafficSeries::buckets() const {
  // Sorting a copy leaves parts_ in arrival order, so add() can still extend the latest part.
  std::vector<TrafficBucket> sorted = parts_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TrafficBucket& a, const TrafficBucket& b) { return a.bucket < b.bucket; });
  std::vector<TrafficBucket> combined;
  for (const TrafficBucket& part : sorted) {
    if (!combined.empty() && combined.back().bucket == part.bucket) {
      combined.back().bytes = saturatingSum(combined.back().bytes, part.bytes);
    } else {
      combined.push_back(part);
    }
  }
  return combined;
}

}  // namespace ornix
