// TrafficSeries: a record's traffic over the period in buckets of an hour
// or a day, for the charts of the HTML report. Owns the buckets' arithmetic
// (which bucket a moment falls in, and where a bucket begins) and the
// record's bytes per bucket; how a chart spans and draws them is the
// report's.
#ifndef ORNIX_STATS_TRAFFIC_SERIES_H_
#define ORNIX_STATS_TRAFFIC_SERIES_H_

#include <cstdint>
#include <vector>

namespace ornix {

enum class BucketSize { kHour, kDay };

// The size of a period's buckets: hours when the period lasts at most two
// days, else days.
BucketSize bucketSizeFor(double periodBegin, double periodEnd);

// The bucket of a date-time: whole hours or days since the date type's
// origin (negative before it). The moment is first rounded to the
// millisecond, as decodeDateTime rounds it, so that 10:00:00 falls in the
// bucket of 10:00 however the fraction of its day came out.
int64_t bucketOf(double dateTime, BucketSize size);
// The first moment of a bucket, as a date-time.
double bucketStart(int64_t bucket, BucketSize size);

// One bucket's figures.
struct TrafficBucket {
  int64_t bucket = 0;
  int64_t bytes = 0;  // saturates at the 64-bit range, as the byte sums do
};

class TrafficSeries {
 public:
  // Adds `bytes` (at least 0) to `bucket`. Lines come in time order, so the
  // last bucket is the one to add to, or a new one after it; a line out of
  // order (or from another chunk of the log) gets a bucket of its own, and
  // buckets() combines them.
  void add(int64_t bucket, int64_t bytes);
  // Adds every bucket of `other`: a group's series is its members'.
  void addSeries(const TrafficSeries& other);

  bool empty() const { return parts_.empty(); }
  // Each bucket with traffic once, in time order, its parts summed.
  std::vector<TrafficBucket> buckets() const;

 private:
  std::vector<TrafficBucket> parts_;  // in the order the lines came
};

}  // namespace ornix

#endif  // ORNIX_STATS_TRAFFIC_SERIES_H_
