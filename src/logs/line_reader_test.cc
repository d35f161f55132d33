/*
 * Checks both the text of the pieces a LineReader cuts and the raw offset after each, on logs held
 * in memory. Expected values come from a table written by hand and from a slow
 * character-by-character model, which is held to the same table so that the random test can rely
 * on it. The seek test drives one reader through edits, seeks and direct source reads, so its
 * steps depend on their order.
 */
#include "logs/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "logs/log_source.h"

namespace ornix {
namespace {

using Pieces = std::vector<std::pair<std::string, int64_t>>;  // piece, position after it

Pieces readAll(const std::string& bytes, size_t bufferSize = LineReader::kScanBuffer) {
  MemoryLog log("log", bytes);
  LineReader reader(log, bufferSize);
  Pieces pieces;
  std::span<char> line;
  // The text is copied at once because the next call may move or overwrite the buffer under the
  // span.
  while (reader.next(line))
    pieces.emplace_back(std::string(line.data(), line.size()), reader.position());
  return pieces;
}

// What a line read of at most 1999 characters gives on a text-mode stream
// that folds CR-LF, one character at a time.
Pieces referencePieces(const std::string& bytes) {
  Pieces pieces;
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string piece;
    while (pos < bytes.size() && piece.size() < LineReader::kMaxPiece) {
      // A CR as the very last byte fails the bounds check and stays an ordinary character. A
      // folded pair adds one character but two bytes: after 1998 characters it still fits, giving
      // a piece of 1999 that ends at offset 2000.
      if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
        piece += '\n';
        pos += 2;
        break;
      }
      piece += bytes[pos++];
      if (piece.back() == '\n') break;
    }
    pieces.emplace_back(piece, static_cast<int64_t>(pos));
  }
  return pieces;
}

TEST(LineReaderTest, CutsPiecesAndFoldsCrLf) {
  const std::string x1998(1998, 'x'), x1999(1999, 'x');
  struct Case {
    std::string name, bytes;
    Pieces pieces;
  };
  const Case kCases[] = {
      {"empty", "", {}},
      {"lf", "a\nbb\n", {{"a\n", 2}, {"bb\n", 5}}},
      {"crlf", "a\r\nb\r\n", {{"a\n", 3}, {"b\n", 6}}},
      {"lone cr and 0x1A are characters", "a\rb\x1a\nc", {{"a\rb\x1a\n", 5}, {"c", 6}}},
      {"cr before crlf", "\r\r\n", {{"\r\n", 3}}},
      {"empty lines", "\n\r\n\n", {{"\n", 1}, {"\n", 3}, {"\n", 4}}},
      {"1999 with the break", x1998 + "\n", {{x1998 + "\n", 1999}}},
      {"1999 with a folded break", x1998 + "\r\n", {{x1998 + "\n", 2000}}},
      {"break in a piece of its own", x1999 + "\n", {{x1999, 1999}, {"\n", 2000}}},
      {"folded break in a piece of its own", x1999 + "\r\n", {{x1999, 1999}, {"\n", 2001}}},
      {"cr at the limit", x1998 + "\ry\n", {{x1998 + "\r", 1999}, {"y\n", 2001}}},
      {"long line", std::string(4000, 'x') + "\n", {{x1999, 1999}, {x1999, 3998}, {"xx\n", 4001}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.pieces, readAll(c.bytes));
    EXPECT_EQ(c.pieces, referencePieces(c.bytes));
  }
}

TEST(LineReaderTest, AgreesWithACharacterReaderAcrossBufferRefills) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes;
  // More than the 262144 bytes of the default buffer, so that reader has to refill too.
  while (bytes.size() < 300000) {
    const unsigned pick = random() % 100;
    if (pick < 8) {
      bytes += '\n';
    } else if (pick < 12) {
      bytes += "\r\n";
    } else if (pick < 14) {
      bytes += '\r';
    } else if (pick < 15) {
      bytes.append(1990 + random() % 20, 'y');  // around the piece limit
    } else {
      bytes += static_cast<char>('a' + pick % 26);
    }
  }
  const Pieces expected = referencePieces(bytes);
  EXPECT_EQ(expected, readAll(bytes, 4096));
  EXPECT_EQ(expected, readAll(bytes));
}

TEST(LineReaderTest, SeeksToRawOffsetsAndRereadsTheSourceAsItIs) {
  MemoryLog log("log", "first\r\nsecond\r\nthird\n");
  LineReader reader(log);
  std::span<char> line;
  ASSERT_TRUE(reader.next(line));
  line[0] = ' ';  // pieces may be changed in place
  EXPECT_FALSE(reader.seek(-1));
  EXPECT_EQ(7, reader.position());
  // Offset 0 lies before the unread bytes, so the buffer is dropped and the blanked 'f' is read
  // afresh.
  ASSERT_TRUE(reader.seek(0));
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ("first\n", std::string(line.data(), line.size()));
  // "second" starts at 7, so offset 10 is its 'o'.
  ASSERT_TRUE(reader.seek(10));  // forward, inside the bytes read
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ("ond\n", std::string(line.data(), line.size()));
  EXPECT_EQ(15, reader.position());

  char raw[8] = {};
  // Folding overwrote the CR at offset 5 in the reader's buffer only.
  EXPECT_EQ(3u, log.readAt(4, raw, 3));  // the source itself is unchanged
  EXPECT_EQ("t\r\n", std::string(raw, 3));
  EXPECT_EQ(15, reader.position());  // reading the source leaves the pieces alone
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ("third\n", std::string(line.data(), line.size()));
  EXPECT_FALSE(reader.next(line));

  ASSERT_TRUE(reader.seek(1000));  // past the end: nothing to read
  EXPECT_EQ(1000, reader.position());
  EXPECT_FALSE(reader.next(line));
}

}  // namespace
}  // namespace ornix
