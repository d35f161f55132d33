/*
 * Checks how moments map to hour and day buckets, which bucket size a period gets, and how byte
 * counts gather in a series. A day bucket is the day number of the date and an hour bucket is that
 * number times 24 plus the hour, so neighbouring buckets differ by one. The last test works on
 * bare bucket numbers instead of dates and merges two series into a third.
 */
#include "stats/traffic_series.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/date_time.h"

namespace ornix {
namespace {

TEST(TrafficSeriesTest, BucketsOfMoments) {
  const int32_t may18 = encodeDate(2015, 5, 18);
  struct Case {
    double moment;
    BucketSize size;
    int64_t bucket;
  };
  const Case kCases[] = {
      {encodeDateTime(2015, 5, 18, 10, 0, 0, 0), BucketSize::kHour, may18 * int64_t{24} + 10},
      {encodeDateTime(2015, 5, 18, 9, 59, 59, 999), BucketSize::kHour, may18 * int64_t{24} + 9},
      {encodeDateTime(2015, 5, 18, 23, 59, 59, 999), BucketSize::kHour, may18 * int64_t{24} + 23},
      {encodeDateTime(2015, 5, 19, 0, 0, 0, 0), BucketSize::kHour, (may18 + 1) * int64_t{24}},
      {encodeDateTime(2015, 5, 18, 23, 59, 59, 999), BucketSize::kDay, may18},
      {encodeDateTime(2015, 5, 19, 0, 0, 0, 0), BucketSize::kDay, may18 + 1},
      // Before the origin of the date type the day still begins at midnight.
      {encodeDateTime(1899, 12, 29, 12, 0, 0, 0), BucketSize::kDay, -1},
      {encodeDateTime(1899, 12, 29, 23, 0, 0, 0), BucketSize::kHour, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bucket);
    EXPECT_EQ(c.bucket, bucketOf(c.moment, c.size));
    // Going back from a bucket gives its first moment: 09:59:59.999 by hour comes back as 09:00,
    // 23:59:59.999 by day as 00:00 of the same date.
    const CivilDateTime start = decodeDateTime(bucketStart(c.bucket, c.size));
    const CivilDateTime moment = decodeDateTime(c.moment);
    EXPECT_EQ(moment.day, start.day);
    EXPECT_EQ(c.size == BucketSize::kHour ? moment.hour : 0, start.hour);
    EXPECT_EQ(0, start.minute);
  }
}

TEST(TrafficSeriesTest, HoursForAPeriodOfAtMostTwoDays) {
  const double begin = encodeDateTime(2015, 5, 18, 23, 0, 0, 0);
  EXPECT_EQ(BucketSize::kHour, bucketSizeFor(begin, encodeDateTime(2015, 5, 19, 1, 0, 0, 0)));
  // A day counts 1.0, so this is exactly 48 hours and still hourly; the next period is one second
  // longer and goes daily.
  EXPECT_EQ(BucketSize::kHour, bucketSizeFor(begin, begin + 2));
  EXPECT_EQ(BucketSize::kDay, bucketSizeFor(begin, encodeDateTime(2015, 5, 20, 23, 0, 1, 0)));
  EXPECT_EQ(BucketSize::kDay, bucketSizeFor(encodeDate(2015, 1, 1), encodeDate(2016, 1, 1)));
}

// Keeps the order of buckets(), so a comparison checks the time order as well as the sums.
std::vector<std::pair<int64_t, int64_t>> figures(const TrafficSeries& series) {
  std::vector<std::pair<int64_t, int64_t>> result;
  for (const TrafficBucket& b : series.buckets()) result.emplace_back(b.bucket, b.bytes);
  return result;
}

TEST(TrafficSeriesTest, BytesAddUpPerBucketInTimeOrder) {
  TrafficSeries series;
  EXPECT_TRUE(series.empty());
  series.add(5, 10);
  series.add(5, 20);
  series.add(7, 1);
  series.add(3, 2);  // a line out of time order
  // Bucket 5 is no longer the newest here, yet its sum must grow: 10 + 20 + 4 = 34.
  series.add(5, 4);
  using Figures = std::vector<std::pair<int64_t, int64_t>>;
  EXPECT_EQ((Figures{{3, 2}, {5, 34}, {7, 1}}), figures(series));

  TrafficSeries group;
  group.addSeries(series);
  TrafficSeries other;
  // The group already holds 1 in bucket 7, so this sum would pass INT64_MAX; it must stop at that
  // limit, not wrap.
  other.add(7, INT64_MAX);
  other.add(8, 9);
  group.addSeries(other);
  EXPECT_EQ((Figures{{3, 2}, {5, 34}, {7, INT64_MAX}, {8, 9}}), figures(group));
}

}  // namespace
}  // namespace ornix
