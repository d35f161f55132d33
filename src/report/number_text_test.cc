#include "report/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "report/number_format.h"

namespace ornix {
namespace {

std::string printfFixed(long double value, int decimals, int width) {
  char text[128];
  std::snprintf(text, sizeof text, "%*.*Lf", width, decimals, value);
  return text;
}

std::string describe(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  return text;
}

// How often the exact paths answered, so that a path that declines
// everything does not pass.
struct Taken {
  int grouped = 0;
  int fixed = 0;
};

// Holds both exact paths to printf for `value` in the layouts the reports
// use, and the value's negative too.
void expectSameAsPrintf(long double value, Taken& taken) {
  struct Layout {
    int decimals;
    int width;
  };
  constexpr Layout kGrouped[] = {{0, 10}, {3, 12}, {0, 0}, {2, 6}, {9, 0}};
  constexpr Layout kFixed[] = {{2, 6}, {0, 6}, {0, 7}, {3, 0}, {9, 0}};
  for (const long double v : {value, -value}) {
    for (const Layout& l : kGrouped) {
      NumberText text;
      if (exactGroupedText(v, l.decimals, l.width, text)) {
        ++taken.grouped;
        ASSERT_EQ(groupedNumberByPrintf(v, l.decimals, l.width), text.view())
            << describe(v) << " grouped " << l.decimals << " " << l.width;
      }
    }
    for (const Layout& l : kFixed) {
      NumberText text;
      if (exactFixedText(v, l.decimals, l.width, text)) {
        ++taken.fixed;
        ASSERT_EQ(printfFixed(v, l.decimals, l.width), text.view())
            << describe(v) << " fixed " << l.decimals << " " << l.width;
      }
    }
  }
}

TEST(NumberTextTest, EdgesMatchPrintf) {
  const long double two53 = 9007199254740992.0L;
  const long double two63 = 9223372036854775808.0L;
  const long double two64 = 18446744073709551616.0L;
  std::vector<long double> values = {
      0.0L, -0.0L, 1, 9, 10, 99, 100, 999, 1000, 1023, 1024, 999999, 1000000,
      0.5L, 1.5L, 2.5L, 0.25L, 0.125L, 0.375L, 0.0625L, 0.0005L, 0.0015L, 0.005L, 0.015L,
      0.4L, 0.49999999999999999999L, 0.1L, 0.3L, 2.675L, 1.005L, 1234.5L, 999.9995L, 99.995L,
      1e-5L, 1e-10L, 1e-19L, 1e-20L, 1e-30L, 1e-300L, 5e-20L,
      two53 - 1, two53, two53 + 1, two53 + 0.5L, 1e15L, 1e15L + 0.5L, 1e16L, 1e17L - 0.5L, 1e17L,
      1e18L - 1, 1e18L, 1e18L + 1, 1e18L + 5, 1e18L + 15, 1000000000000000025.0L,
      1234567890123456789.0L, 9223372036854775805.0L, 9223372036854775807.0L,
      two63 - 1, two63, two63 + 1, two64, 1e19L, 1e20L, 1e300L, 1e4000L,
      HUGE_VALL, std::nanl(""), 100.0L / 3, 200.0L / 3, 1.0L / 1024, 511.0L / 1024,
      512.0L / 1024, 1536.0L / 1024, 5120.0L / 1048576, 65536.0L / 1048576,
  };
  // Neighbours of each value, where the rounding rules part first.
  const size_t plain = values.size();
  for (size_t i = 0; i < plain; ++i) {
    if (!std::isfinite(values[i])) continue;
    values.push_back(std::nextafter(values[i], HUGE_VALL));
    values.push_back(std::nextafter(values[i], -HUGE_VALL));
  }
  Taken taken;
  for (const long double v : values) {
    expectSameAsPrintf(v, taken);
    if (HasFatalFailure()) return;
  }

  // Whole numbers below 2^63 and kilobyte quotients take the exact path.
  for (const long double v : {0.0L, 7.0L, 1e18L - 1, 1e18L + 5, two63 - 1, 1500.0L / 1024}) {
    NumberText text;
    EXPECT_TRUE(exactGroupedText(v, 0, 10, text)) << describe(v);
    EXPECT_TRUE(exactGroupedText(v, 3, 12, text)) << describe(v);
    EXPECT_TRUE(exactFixedText(v, 2, 6, text)) << describe(v);
  }
  NumberText text;
  EXPECT_FALSE(exactGroupedText(two63, 0, 10, text));
  EXPECT_FALSE(exactFixedText(std::nanl(""), 2, 6, text));
}

TEST(NumberTextTest, RandomValuesMatchPrintf) {
  std::mt19937_64 random(20261222);
  Taken taken;
  int drawn = 0;
  const auto check = [&](long double v) {
    ++drawn;
    expectSameAsPrintf(v, taken);
  };
  const int32_t kbs[] = {1024, 1000, 1, 3, 1023};
  for (int i = 0; i < 4000 && !HasFatalFailure(); ++i) {
    // Byte counts of every size, as the reports divide them.
    const uint64_t bytes = random() >> (random() % 64);
    const long double k = kbs[i % 5];
    check(static_cast<long double>(bytes));
    check(static_cast<long double>(bytes) / k);
    check(static_cast<long double>(bytes) / k / k);
    // Shares, as percentOf makes them.
    const uint64_t base = (random() >> (random() % 64)) | 1;
    check(percentOf(static_cast<long double>(bytes % base), static_cast<long double>(base)));
    // Any bit pattern from 2^-70 to 2^70, and values just off a half of a
    // decimal place.
    check(std::ldexp(static_cast<long double>(random()), static_cast<int>(random() % 140) - 134));
    const long double half = (static_cast<long double>(random() % 2000000) + 0.5L) / 1000;
    check(std::nextafter(half, random() % 2 == 0 ? HUGE_VALL : -HUGE_VALL));
    check(half);
  }
  // Most of these go the exact way; the rest only near a boundary.
  EXPECT_GT(taken.grouped, drawn * 2 * 5 * 8 / 10);
  EXPECT_GT(taken.fixed, drawn * 2 * 5 * 8 / 10);
}

}  // namespace
}  // namespace ornix
