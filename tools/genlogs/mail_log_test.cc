/*
 * Reads a generated mail log back and compares it with the summary its writer returned. Each line
 * is sorted by its wording into a POP3 download, a queued message, a relayed one, a local delivery
 * or a message from outside, and its numbers go into a second MailLogSummary. The two are compared
 * field by field at the end, so a change to the wording in writeMailLog must be made here as well.
 */
#include "genlogs/mail_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "genlogs/log_test_util.h"

namespace ornix::genlogs {
namespace {

// Reads the number after the first "(" of `line` ("(1234)" or "(1234 bytes)").
uint64_t bytesOf(const std::string& line) { return std::stoull(line.substr(line.find('(') + 1)); }

TEST(MailLogTest, ExactLineCountTimeOrderAndEveryKindAddsUpToTheSummary) {
  const Names names(300, 80, 100);
  const TimeSpan span(20801, 7);
  // One line has no room for the pair of queue and relay lines, and two just hold one pair; the
  // larger counts must bring in all kinds.
  for (uint32_t count : {1u, 2u, 300u, 3000u}) {
    SCOPED_TRACE(count);
    std::string text;
    MailLogSummary summary;
    {
      // The inner scope ends the life of `out` before `text` is read.
      TextOut out(&text, true);
      summary = writeMailLog({5, count}, names, span, out);
    }
    bool tidy = false;
    const std::vector<std::string_view> lines = testing::splitLines(text, "\r\n", tidy);
    EXPECT_TRUE(tidy);
    ASSERT_EQ(count, lines.size());
    EXPECT_EQ(count, summary.lines);
    MailLogSummary sums;
    uint32_t relayedLines = 0;
    int64_t previous = span.first();
    for (std::string_view view : lines) {
      SCOPED_TRACE(view);
      const int64_t t = testing::stampSeconds(view);
      // A stamp that cannot be read gives -1 and fails here, since `previous` starts at the first
      // second of the span.
      ASSERT_LE(previous, t);
      ASSERT_LE(t, span.last());
      previous = t;
      ASSERT_EQ(0u, view.rfind('['));
      // The cut leaves the closing bracket in `line`, hence the "] " in the patterns below.
      const std::string line(view.substr(kStampLength));
      unsigned n = 0;
      // Local deliveries also contain "received from <", so they must be tested before the last
      // branch, which takes what is left.
      if (line.starts_with("] POP3 download: ")) {
        ASSERT_EQ(1, std::sscanf(line.c_str(), "] POP3 download: %u messages (", &n));
        ASSERT_TRUE(line.ends_with("\", done"));
        ASSERT_NE(std::string::npos, line.find(") from server \""));
        ASSERT_NE(std::string::npos, line.find("\", with username \""));
        sums.pop3Messages += n;
        sums.pop3Bytes += bytesOf(line);
      } else if (line.ends_with(" bytes) put in outgoing mail queue")) {
        ASSERT_TRUE(line.starts_with("] SMTP Server: message from <"));
        // The size is left out here: the summary counts queued messages, and their bytes come from
        // the relay line.
        ++sums.queuedMessages;
      } else if (line.find(" sent through server ") != std::string::npos) {
        ASSERT_TRUE(line.starts_with("] SMTP Send: 1 message ("));
        sums.relayedBytes += bytesOf(line);
        ++relayedLines;
      } else if (line.find(" delivered to ") != std::string::npos) {
        ASSERT_TRUE(line.starts_with("] SMTP Server: message ("));
        ASSERT_EQ(1, std::sscanf(line.c_str() + line.find(" delivered to "),
                                 " delivered to %u users, first to <", &n));
        ASSERT_NE(std::string::npos, line.find(" bytes) received from <"));
        ASSERT_TRUE(line.ends_with(">"));
        // One delivery to 3 users adds 3 messages but its bytes once.
        sums.deliveredMessages += n;
        sums.deliveredBytes += bytesOf(line);
      } else {
        ASSERT_TRUE(line.starts_with("] SMTP Server: message ("));
        ASSERT_NE(std::string::npos, line.find(" bytes) received from <"));
        ++sums.smtpReceivedMessages;
        sums.smtpReceivedBytes += bytesOf(line);
      }
    }
    EXPECT_EQ(summary.pop3Bytes, sums.pop3Bytes);
    EXPECT_EQ(summary.pop3Messages, sums.pop3Messages);
    EXPECT_EQ(summary.smtpReceivedBytes, sums.smtpReceivedBytes);
    EXPECT_EQ(summary.smtpReceivedMessages, sums.smtpReceivedMessages);
    EXPECT_EQ(summary.queuedMessages, sums.queuedMessages);
    EXPECT_EQ(summary.relayedBytes, sums.relayedBytes);
    EXPECT_EQ(summary.deliveredBytes, sums.deliveredBytes);
    EXPECT_EQ(summary.deliveredMessages, sums.deliveredMessages);
    if (count >= 300) {
      // Every kind is there, and each queued message was relayed.
      EXPECT_LT(0u, sums.pop3Messages);
      EXPECT_LT(0u, sums.smtpReceivedMessages);
      EXPECT_LT(0u, sums.deliveredMessages);
      EXPECT_LT(0u, sums.queuedMessages);
      EXPECT_EQ(sums.queuedMessages, relayedLines);
    }
  }
}

}  // namespace
}  // namespace ornix::genlogs
