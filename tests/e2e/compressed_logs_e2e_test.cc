// Logs kept compressed, as log rotation leaves them: the same report as of
// the plain logs, what `fast` says of them, and a damaged one.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_util.h"
#include "support/gzip_bytes.h"

namespace ornix::e2e {
namespace {

using test_support::buildReadsGzip;
using test_support::gzipStored;

std::string example(const std::string& name) { return sourcePath("examples/" + name); }

// The three sample logs compressed: the HTTP log by gzip -9 (real deflate
// data), the dial log named .gz, the mail log known by its magic bytes
// alone.
void writeCompressedLogs(const TempFolder& dir) {
  writeFile(dir.file("dial.log.gz"), gzipStored(readFile(example("dial.log")), 500));
  writeFile(dir.file("mail.log.1"), gzipStored(readFile(example("mail.log"))));
}

std::vector<std::string> logWords(const std::string& http, const std::string& dial,
                                  const std::string& mail, const TempFolder& dir) {
  return {"ini=" + example("ornix.ini"), "full", "httplog=" + http, "diallog=" + dial,
          "maillog=" + mail, "error=" + dir.file("errors.log")};
}

TEST(CompressedLogsE2eTest, SameReportAsThePlainLogs) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  TempFolder dir;
  writeCompressedLogs(dir);
  const RunResult plain =
      runOrnix(logWords(example("http.log"), example("dial.log"), example("mail.log"), dir), dir.path());
  const RunResult compressed =
      runOrnix(logWords(sourcePath("tests/fixtures/gz/http.log.gz"), dir.file("dial.log.gz"),
                        dir.file("mail.log.1"), dir),
               dir.path());
  EXPECT_EQ(0, compressed.status);
  EXPECT_EQ("", compressed.err);
  EXPECT_EQ(plain.out, compressed.out);  // the volume read too: the bytes decompressed

  // fast cannot bisect them: each is read whole, and that is said once.
  std::vector<std::string> words = logWords(sourcePath("tests/fixtures/gz/http.log.gz"),
                                            dir.file("dial.log.gz"), dir.file("mail.log.1"), dir);
  words.push_back("fast");
  const RunResult r = runOrnix(words, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Warning: " + asWordPath(dir.file("mail.log.1")) +
                " is compressed: fast positioning cannot search it, it is read whole\n"
                "Warning: " + asWordPath(dir.file("dial.log.gz")) +
                " is compressed: fast positioning cannot search it, it is read whole\n"
                "Warning: " + asWordPath(sourcePath("tests/fixtures/gz/http.log.gz")) +
                " is compressed: fast positioning cannot search it, it is read whole\n",
            r.err);
  EXPECT_EQ(plain.out, r.out);  // read whole, the figures are those of a full read
}

// A log cut short: the lines before the cut are counted, the damage is one
// line in the error log and one on standard error, the run goes on with the
// next log and fails.
TEST(CompressedLogsE2eTest, DamagedLogIsCountedUpToTheDamage) {
  if (!buildReadsGzip()) GTEST_SKIP() << "built without a gzip library";
  TempFolder dir;
  const std::string mail = readFile(example("mail.log"));
  const size_t cut = mail.find('\n', mail.size() / 2) + 20;  // inside a line
  // One stored block after the 10 header bytes and its own 5: the data cut
  // where the text is.
  ASSERT_LT(mail.size(), 65535u);
  writeFile(dir.file("mail.log.gz"), gzipStored(mail).substr(0, 15 + cut));
  writeFile(dir.file("mail-part.log"), mail.substr(0, mail.rfind('\n', cut) + 1));
  const RunResult whole = runOrnix(
      logWords(example("http.log"), example("dial.log"), dir.file("mail-part.log"), dir), dir.path());
  const std::string wholeErrors = readFile(dir.file("errors.log"));
  const RunResult damaged = runOrnix(
      logWords(example("http.log"), example("dial.log"), dir.file("mail.log.gz"), dir), dir.path());
  const std::string name = asWordPath(dir.file("mail.log.gz"));
  const std::string damage = "unexpected end of the compressed data (at byte " +
                             std::to_string(readFile(dir.file("mail.log.gz")).size()) +
                             " of the compressed data)";
  EXPECT_EQ(1, damaged.status);
  EXPECT_EQ("Error: " + name + " is damaged: " + damage + "; the lines before the damage are counted\n",
            damaged.err);
  const std::string errors = readFile(dir.file("errors.log"));
  EXPECT_NE(std::string::npos, errors.find(name + " damaged: " + damage + "\n")) << errors;
  // The same figures as the complete lines give, with one error more.
  std::string expected = whole.out;
  const size_t at = expected.find("\nerrors detected ");
  ASSERT_NE(std::string::npos, at);
  const size_t number = at + 17;
  const size_t end = expected.find('\n', number);
  expected.replace(number, end - number, std::to_string(std::stoi(expected.substr(number, end - number)) + 1));
  EXPECT_EQ(expected, damaged.out);
}

}  // namespace
}  // namespace ornix::e2e
