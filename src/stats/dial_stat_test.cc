/*
 * Tests the dial-time records: adding connections by name, refusing sums that leave 32 bits,
 * carrying seconds and minutes, and sorting. A DialIndex is built over a DialConnections list, and
 * both go to newdial, which adds the connection to the record of that name. The parts are summed
 * without carry, and carryDialTime normalizes them in a separate step.
 */
#include "stats/dial_stat.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ornix {
namespace {

struct Connection {
  std::string_view name;
  int32_t hours, minutes, seconds;
};

struct Expected {
  std::string_view name;
  int32_t hours, minutes, seconds, dials;
};

void expectRecords(const std::vector<Expected>& expected, const DialConnections& list) {
  // Stops this helper on a size mismatch, so the loop can't index past the shorter list; the
  // calling test itself runs on.
  ASSERT_EQ(expected.size(), list.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].name, list[i].name.view());
    EXPECT_EQ(expected[i].hours, list[i].hours);
    EXPECT_EQ(expected[i].minutes, list[i].minutes);
    EXPECT_EQ(expected[i].seconds, list[i].seconds);
    EXPECT_EQ(expected[i].dials, list[i].dials);
  }
}

TEST(DialStatTest, NewdialSumsPartsPerNameWithoutCarry) {
  const std::string longName(45, 'x');
  const std::string otherEnd = std::string(39, 'X') + "y";  // the same 39 characters, folded
  const Connection kConnections[] = {
      {"ISP-A", 0, 40, 30}, {"ISP-B", 0, 10, 0}, {"isp-a", 1, 30, 45},
      {longName, 1, 2, 3},  {otherEnd, 1, 0, 0},
  };
  DialConnections list;
  DialIndex index(list);
  for (const Connection& c : kConnections) {
    EXPECT_TRUE(newdial(c.name, list, index, c.hours, c.minutes, c.seconds));
  }
  // ISP-A gets 0+1 hours, 40+30 minutes and 30+45 seconds, left as 1:70:75, under its first
  // spelling. The two long names agree, folded, in their first 39 characters and so share one
  // record cut to that length.
  expectRecords({{"ISP-A", 1, 70, 75, 2}, {"ISP-B", 0, 10, 0, 1}, {longName.substr(0, 39), 2, 2, 3, 2}},
                list);
}

// An index built over a filled list must find its records: MODEM raises the dials from 4 to 5 and
// the listed spelling stays.
TEST(DialStatTest, IndexFindsRecordsAlreadyListed) {
  DialConnections list(1);
  list[0].name = "Modem";
  list[0].dials = 4;
  DialIndex index(list);
  EXPECT_TRUE(newdial("MODEM", list, index, 0, 1, 0));
  expectRecords({{"Modem", 0, 1, 0, 5}}, list);
}

TEST(DialStatTest, RefusesSumsThatCannotBeCarriedIn32Bits) {
  struct Case {
    int32_t hours, minutes, seconds;      // the sums so far
    int32_t addHours, addMinutes, addSeconds;
    bool ok;
  };
  constexpr Case kCases[] = {
      {0, 0, 0, INT32_MAX, 0, 0, true},
      {1, 0, 0, INT32_MAX, 0, 0, false},
      {0, INT32_MAX - 59, 0, 0, 59, 0, true},
      {0, INT32_MAX, 0, 0, 1, 0, false},
      {INT32_MAX, 59, 0, 0, 0, 59, true},   // carries to 59:59 on top
      {INT32_MAX, 59, 0, 0, 0, 60, false},  // the carry would reach one more hour
      {0, INT32_MAX, 0, 0, 0, 60, false},
      {0, 0, INT32_MIN, 0, 0, -1, false},
      {0, 0, 0, -5, -5, -5, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.hours << ":" << c.minutes << ":" << c.seconds << " + "
                                      << c.addHours << ":" << c.addMinutes << ":" << c.addSeconds);
    int32_t hours = c.hours, minutes = c.minutes, seconds = c.seconds;
    EXPECT_EQ(c.ok, addDialTime(hours, minutes, seconds, c.addHours, c.addMinutes, c.addSeconds));
    if (c.ok) {
      // Widened to 64 bits so that the expected sum can't itself overflow.
      EXPECT_EQ(int64_t{c.hours} + c.addHours, hours);
      carryDialTime(hours, minutes, seconds);  // must not overflow (sanitizers watch)
    } else {
      // A refusal must leave all three parts as they were, even when only one of them is out of
      // range.
      EXPECT_EQ(c.hours, hours);
      EXPECT_EQ(c.minutes, minutes);
      EXPECT_EQ(c.seconds, seconds);
    }
  }
}

TEST(DialStatTest, NewdialRefusalLeavesTheRecordAlone) {
  DialConnections list;
  DialIndex index(list);
  ASSERT_TRUE(newdial("ISP", list, index, INT32_MAX, 0, 0));
  EXPECT_FALSE(newdial("isp", list, index, 1, 0, 0));
  // The 60 seconds would carry one minute past INT32_MAX. A new name that is refused must leave no
  // record behind.
  EXPECT_FALSE(newdial("Other", list, index, 0, INT32_MAX, 60));
  expectRecords({{"ISP", INT32_MAX, 0, 0, 1}}, list);
}

// Seconds go first because they can fill the minutes: 0:59:60 becomes 0:60:0, then 1:0:0. Minutes
// first would stop at 0:60:0.
TEST(DialStatTest, CarryGoesSecondsThenMinutes) {
  struct Case {
    int32_t hours, minutes, seconds;
    int32_t carriedHours, carriedMinutes, carriedSeconds;
  };
  constexpr Case kCases[] = {
      {1, 80, 75, 2, 21, 15},  // the ISP-A plus ISP-B sums
      {0, 59, 60, 1, 0, 0},
      {0, 0, 59, 0, 0, 59},
      {0, 5, -30, 0, 5, -30},  // whole-number division truncates toward zero
      {0, 0, 3600, 1, 0, 0},
  };
  for (const Case& c : kCases) {
    int32_t hours = c.hours, minutes = c.minutes, seconds = c.seconds;
    carryDialTime(hours, minutes, seconds);
    EXPECT_EQ(c.carriedHours, hours);
    EXPECT_EQ(c.carriedMinutes, minutes);
    EXPECT_EQ(c.carriedSeconds, seconds);
  }
}

// Upper-case letters have lower byte values than lower-case ones, so Gamma precedes alpha; a
// folded order would put it last.
TEST(DialStatTest, SortsByNameBytewise) {
  DialConnections list(3);
  list[0].name = "beta";
  list[1].name = "Gamma";
  list[2].name = "alpha";
  sortDialConnectionsByName(list);
  EXPECT_EQ("Gamma", list[0].name.view());
  EXPECT_EQ("alpha", list[1].name.view());
  EXPECT_EQ("beta", list[2].name.view());
}

}  // namespace
}  // namespace ornix
