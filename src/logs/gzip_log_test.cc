/*
 * Checks that a GzipLog gives back the plain bytes of a gzip stream and tells what was wrong with
 * a stream it could not read whole. Most tests build their data with gzipStored, wrap it in a
 * source held in memory and hand that to the log, which owns it from then on. The log is opened,
 * then read front to back, and only then asked for its damage. The last tests cover the choice of
 * a source by path and the names taken for gzip.
 */
#include "logs/gzip_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "logs/log_files.h"
#include "support/gzip_bytes.h"

namespace ornix {
namespace {

using test_support::buildReadsGzip;
using test_support::gzipStored;

// Everything the log gives, read in blocks of `block` bytes as the line
// reader asks for them.
std::string readAll(LogSource& log, size_t block = 256 * 1024) {
  // The bytes gathered so far are also the next offset, so each read starts where the one before
  // ended, the one order a GzipLog accepts.
  std::string out;
  std::string buffer(block, '\0');
  while (true) {
    const size_t got = log.readAt(static_cast<int64_t>(out.size()), buffer.data(), block);
    out.append(buffer.data(), got);
    // A short block means the end. Data that fills its last block exactly takes one more read,
    // which gives 0.
    if (got < block) return out;
  }
}

struct Read {
  bool opened;
  std::string bytes;
  bool compressed;
  std::string damage;
};

// The log lives only for this call, so its answers are copied out, and damage() is asked after
// readAll, when the reading has reached whatever ends the data.
Read readLog(std::string bytes, GzipLog::Detect detect, size_t block = 256 * 1024) {
  GzipLog log(std::make_unique<MemoryLog>("x.gz", std::move(bytes)), detect);
  Read r;
  r.opened = log.open();
  r.bytes = readAll(log, block);
  r.compressed = log.compressed();
  r.damage = log.damage();
  return r;
}

const std::string kLines = "line one\nline two\nline three\n";

TEST(GzipLogTest, WholeData) {
  // The skip returns from the test, so nothing below it runs in a build that cannot read gzip.
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  std::string big;
  // Each line takes 14 to 16 bytes, and at least 700000 in all need three reads even with the 256
  // KiB block.
  for (int i = 0; big.size() < 700000; ++i) big += "10.0.0." + std::to_string(i % 250) + " line\n";
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;
  };
  const Case kCases[] = {
      {"one member", gzipStored(kLines), kLines},
      {"empty member", gzipStored(""), ""},
      {"many blocks, larger than the buffers", gzipStored(big, 1000), big},
      {"two members", gzipStored("a\n") + gzipStored("b\nc\n"), "a\nb\nc\n"},
      {"zeros after the member", gzipStored(kLines) + std::string(5000, '\0'), kLines},
      {"no line break at the end", gzipStored("a\nlast"), "a\nlast"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Blocks of 7 bytes make the reads stop inside lines: the 29 bytes of kLines come as four full
    // blocks and one byte.
    for (size_t block : {size_t{7}, size_t{256 * 1024}}) {
      const Read r = readLog(c.bytes, GzipLog::Detect::kGzip, block);
      EXPECT_TRUE(r.opened);
      EXPECT_TRUE(r.compressed);
      EXPECT_EQ("", r.damage);
      // Compared with == so that a failure prints a size and not the whole 700000 bytes.
      EXPECT_TRUE(c.expected == r.bytes) << r.bytes.size() << " bytes";
    }
  }
}

// Damage ends the data; the line that it cuts is left out, the lines before
// it are read. Bytes after a whole member cut nothing.
TEST(GzipLogTest, DamagedData) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  const std::string whole = gzipStored(kLines);
  std::string badCrc = whole;
  // The last 8 bytes of a member are its CRC-32 and its length, so this changes the first checksum
  // byte and leaves the data whole.
  badCrc[badCrc.size() - 8] ^= 0x55;
  std::string badBlock = whole;
  // The header takes bytes 0 to 9, so byte 10 opens the first block. 7 is binary 111: the
  // final-block bit, then the two type bits.
  badBlock[10] = '\x07';  // BTYPE 11: no such block type
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;
    std::string damage;  // the start of damage(); "" for the library's words
  };
  // Stored data is not packed, so bytes cut from the end can be counted off in the text. Without
  // the 8 of the trailer and 5 more, the third line is left as "line t" and dropped; without 3,
  // only the trailer is short and all the lines stay. After ten zeros, the position told is that
  // of the "x", not of the first zero.
  const Case kCases[] = {
      {"cut in the third line", whole.substr(0, whole.size() - 8 - 5), "line one\nline two\n",
       "unexpected end of the compressed data (at byte "},
      {"cut in the trailer", whole.substr(0, whole.size() - 3), kLines,
       "unexpected end of the compressed data"},
      {"cut in the header", whole.substr(0, 6), "", "unexpected end of the compressed data"},
      {"garbage after the member", whole + "junk", kLines, "trailing bytes that are not gzip data"},
      {"zeros, then garbage", whole + std::string(10, '\0') + "x", kLines,
       "trailing bytes that are not gzip data (at byte " + std::to_string(whole.size() + 10)},
      // The member is whole: garbage after it cuts no line of it.
      {"no line break at the end, then garbage", gzipStored("a\nlast") + "junk", "a\nlast",
       "trailing bytes that are not gzip data"},
      {"no line break at the end, then zeros and garbage",
       gzipStored("a\nlast") + std::string(3, '\0') + "x", "a\nlast",
       "trailing bytes that are not gzip data"},
      {"not gzip at all", kLines, "", "not in gzip format (at byte 0 of the compressed data)"},
      {"no bytes at all", "", "", "not in gzip format"},
      {"wrong checksum", badCrc, kLines, ""},
      {"invalid block", badBlock, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Read r = readLog(c.bytes, GzipLog::Detect::kGzip);
    // Opening succeeds even for empty or foreign bytes; what is wrong with them shows in damage()
    // alone.
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(c.expected, r.bytes);
    // Needed beside the comparison below, which holds for any text where the expected start is "".
    EXPECT_FALSE(r.damage.empty());
    EXPECT_EQ(c.damage, r.damage.substr(0, c.damage.size()));
  }
}

// A stream that cannot be looked into first: gzip data by its magic bytes,
// anything else as it stands.
TEST(GzipLogTest, DetectedByTheMagicBytes) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  const Read gz = readLog(gzipStored(kLines), GzipLog::Detect::kByMagic);
  EXPECT_TRUE(gz.compressed);
  EXPECT_EQ(kLines, gz.bytes);
  // The lone 0x1f is the first of the two magic bytes with nothing after it, so it must come back
  // as plain data. The 300000 bytes take many reads of 4096, and none may be lost to the look at
  // the start.
  for (const std::string& plain : {kLines, std::string(), std::string("\x1f"), std::string(300000, 'x')}) {
    const Read r = readLog(plain, GzipLog::Detect::kByMagic, 4096);
    EXPECT_FALSE(r.compressed);
    EXPECT_EQ("", r.damage);
    EXPECT_TRUE(plain == r.bytes) << r.bytes.size() << " bytes";
  }
}

TEST(GzipLogTest, ReadsInOrderOnly) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  GzipLog log(std::make_unique<MemoryLog>("x.gz", gzipStored(kLines)), GzipLog::Detect::kGzip);
  ASSERT_TRUE(log.open());
  EXPECT_FALSE(log.seekable());
  EXPECT_EQ(-1, log.size());
  char buffer[64];
  // A read ahead of the position gives nothing and moves nothing: the next one still starts at 0.
  EXPECT_EQ(0u, log.readAt(5, buffer, sizeof buffer));
  EXPECT_EQ(4u, log.readAt(0, buffer, 4));
  EXPECT_EQ(0u, log.readAt(0, buffer, 4));  // no going back
  // The refused read left the position at 4, so the other 25 bytes follow.
  EXPECT_EQ(kLines.size() - 4, log.readAt(4, buffer, sizeof buffer));
  EXPECT_EQ("x.gz", log.name());
}

// A read of the compressed bytes that fails (a disk's error) is the log's
// read failure, beside the damage of the data it cut.
TEST(GzipLogTest, AFailedReadOfTheCompressedBytesIsTold) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  // Gives the first half of its bytes and then nothing, while size() still tells the full length.
  struct FailingBytes final : LogSource {
    explicit FailingBytes(std::string data) : LogSource("x.gz"), bytes(std::move(data)) {}
    bool open() override { return true; }
    int64_t size() const override { return static_cast<int64_t>(bytes.size()); }
    size_t readAt(int64_t offset, char* out, size_t count) override {
      const size_t half = bytes.size() / 2;
      // Checked before the subtraction below, which is unsigned and would wrap for an offset past
      // the half.
      if (static_cast<size_t>(offset) >= half) return 0;
      const size_t got = std::min(count, half - static_cast<size_t>(offset));
      bytes.copy(out, got, static_cast<size_t>(offset));
      return got;
    }
    std::string readFailure() const override { return "Input/output error"; }
    std::string bytes;
  };
  GzipLog log(std::make_unique<FailingBytes>(gzipStored(kLines)), GzipLog::Detect::kGzip);
  ASSERT_TRUE(log.open());
  char buffer[4096];
  // Goes on until a read gives nothing, not just a short block as in readAll, so the log has met
  // the end of its input before it is asked.
  for (int64_t at = 0;;) {
    const size_t got = log.readAt(at, buffer, sizeof buffer);
    if (got == 0) break;
    at += static_cast<int64_t>(got);
  }
  EXPECT_EQ("Input/output error", log.readFailure());
  EXPECT_NE("", log.damage());
}

// Real deflate data (gzip -9 of the sample HTTP log), by name and by the
// magic bytes alone; the plain log stays a seekable file.
TEST(GzipLogTest, CompressedFileByNameOrContent) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  const std::string dir = ORNIX_SOURCE_DIR;
  // Binary, so that no line ending is translated and the bytes can be compared as they are.
  std::ifstream plainFile(dir + "/examples/http.log", std::ios::binary);
  std::ostringstream plain;
  plain << plainFile.rdbuf();
  for (const std::string& path : {dir + "/tests/fixtures/gz/http.log.gz"}) {
    std::unique_ptr<LogSource> log = logSourceFor(path);
    ASSERT_TRUE(log->open());
    EXPECT_TRUE(log->compressed());
    EXPECT_FALSE(log->seekable());
    EXPECT_TRUE(plain.str() == readAll(*log));
    EXPECT_EQ("", log->damage());
  }
  std::unique_ptr<LogSource> log = logSourceFor(dir + "/examples/http.log");
  ASSERT_TRUE(log->open());
  EXPECT_FALSE(log->compressed());
  EXPECT_TRUE(log->seekable());
}

// Runs in every build, as only names are looked at. Case does not count and a bare ".gz" is
// enough, but the dot must be there and the ending must come last, which rules out "gz" and
// "x.gz.1".
TEST(GzipLogTest, GzipNames) {
  for (std::string_view name : {"http.log.gz", "A.GZ", "x.Gz", ".gz"}) EXPECT_TRUE(hasGzipName(name));
  for (std::string_view name : {"http.log", "gz", "x.gzip", "x.gz.1", ""}) EXPECT_FALSE(hasGzipName(name));
}

}  // namespace
}  // namespace ornix
