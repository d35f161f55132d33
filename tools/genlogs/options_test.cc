/*
 * Tests the size parser and the command line parser through their results and exact messages.
 * Accepted input is compared with the stored values, refused input with the text in `error` or,
 * for sizes, with a value that must stay as it was. The command lines go through the helper parse,
 * and no log is written.
 */
#include "genlogs/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ornix::genlogs {
namespace {

TEST(OptionsTest, Sizes) {
  struct Case {
    std::string_view text;
    uint64_t bytes;
  };
  constexpr Case kGood[] = {
      {"0", 0},
      {"1000", 1000},
      {"512K", 512ull << 10},
      {"200M", 200ull << 20},
      {"1g", 1ull << 30},
      {"16G", 16ull << 30},
      {"18446744073709551615", 18446744073709551615ull},
  };
  for (const Case& c : kGood) {
    SCOPED_TRACE(c.text);
    // 7 is none of the expected sizes, so a parser that stores nothing is noticed; after a refusal
    // below it must still be there.
    uint64_t bytes = 7;
    EXPECT_TRUE(parseSize(c.text, bytes));
    EXPECT_EQ(c.bytes, bytes);
  }
  // 17179869184G is 2^34 * 2^30 = 2^64, the first size past the range; the largest that fits
  // stands among the good ones.
  for (std::string_view bad : {"", "M", "1.5G", "-1", "10 M", "10MB", "17179869184G", "0x10"}) {
    SCOPED_TRACE(bad);
    uint64_t bytes = 7;
    EXPECT_FALSE(parseSize(bad, bytes));
    EXPECT_EQ(7u, bytes);
  }
}

// Turns a braced list into a vector that lives until the call returns, as parseOptions takes a
// span, which owns no words.
ParseResult parse(std::vector<std::string_view> args, GenOptions& options, std::string& error) {
  return parseOptions(args, options, error);
}

TEST(OptionsTest, EveryOptionInBothSpellings) {
  GenOptions o;
  std::string error;
  // The values differ from the defaults, so an option that is ignored shows up below.
  ASSERT_EQ(ParseResult::kRun,
            parse({"--http-size=2M", "--seed", "42", "--start=2015-05-01", "--days", "28",
                   "--clients=300", "--logins", "150", "--sites=3000", "--uniform",
                   "--dial-lines=0", "--mail-lines", "10", "--fractions", "--crlf", "out/set"},
                  o, error))
      << error;
  EXPECT_EQ("out/set", o.folder);
  EXPECT_EQ(2u << 20, o.httpBytes);
  EXPECT_EQ(42u, o.seed);
  // 1 January 2015 is day 16436, and 1 May comes 120 days later.
  EXPECT_EQ(16556, o.firstDay);
  EXPECT_EQ(28, o.days);
  EXPECT_EQ(300u, o.clients);
  EXPECT_EQ(150u, o.logins);
  EXPECT_EQ(3000u, o.sites);
  EXPECT_TRUE(o.uniform);
  EXPECT_EQ(0u, o.dialLines);
  EXPECT_EQ(10u, o.mailLines);
  EXPECT_TRUE(o.fractions);
  EXPECT_TRUE(o.crlf);
}

TEST(OptionsTest, DefaultsNeedOnlyTheFolder) {
  GenOptions o;
  std::string error;
  ASSERT_EQ(ParseResult::kRun, parse({"out"}, o, error));
  const GenOptions defaults;
  // The comparison with a fresh GenOptions shows that parsing left the field alone; the literals
  // below pin the defaults themselves.
  EXPECT_EQ(defaults.httpBytes, o.httpBytes);
  EXPECT_EQ(100u << 20, o.httpBytes);
  EXPECT_EQ(20801, o.firstDay);  // 14 December 2026
  EXPECT_FALSE(o.uniform);
  EXPECT_FALSE(o.crlf);
}

TEST(OptionsTest, HelpAndMistakes) {
  GenOptions o;
  std::string error;
  EXPECT_EQ(ParseResult::kHelp, parse({"out", "--help"}, o, error));
  struct Case {
    std::vector<std::string_view> args;
    std::string_view error;
  };
  const Case kBad[] = {
      {{}, "no output folder given"},
      {{"a", "b"}, "more than one folder given: b"},
      {{"--size=1M", "out"}, "unknown option --size"},
      {{"out", "--seed"}, "--seed needs a value"},
      {{"--uniform=1", "out"}, "--uniform takes no value"},
      {{"--days=0", "out"}, "bad value for --days: 0"},
      {{"--clients=0", "out"}, "bad value for --clients: 0"},
      {{"--clients=20000000", "out"}, "bad value for --clients: 20000000"},
      {{"--start=14.12.2026", "out"}, "bad value for --start: 14.12.2026"},
      {{"--mail-lines=-1", "out"}, "bad value for --mail-lines: -1"},
  };
  for (const Case& c : kBad) {
    SCOPED_TRACE(c.error);
    // Each case starts from new options and an empty message, so nothing left by the case before
    // can make it pass.
    GenOptions fresh;
    error.clear();
    EXPECT_EQ(ParseResult::kError, parse(c.args, fresh, error));
    EXPECT_EQ(c.error, error);
  }
}

}  // namespace
}  // namespace ornix::genlogs
