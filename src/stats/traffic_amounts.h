// TrafficAmounts: the ten amounts that a log line carries and that every
// statistics record sums: six byte counts (80-bit long double) and four
// message counts. Shared by LogEntry and ClientStat; owns nothing else.
#ifndef ORNIX_STATS_TRAFFIC_AMOUNTS_H_
#define ORNIX_STATS_TRAFFIC_AMOUNTS_H_

#include <cstdint>
#include <cstring>

namespace ornix {

struct TrafficAmounts {
  long double received = 0;         // HTTP bytes received by the client
  long double sent = 0;             // HTTP bytes sent by the client (POST)
  long double smtpRemoteBytes = 0;  // mail queued for a remote server
  long double pop3RemoteBytes = 0;  // mail downloaded from a remote POP3 server
  long double smtpLocalBytes = 0;   // local delivery, sender side
  long double pop3LocalBytes = 0;   // local delivery, recipient side
  int32_t pop3LocalMessages = 0;
  int32_t pop3RemoteMessages = 0;
  int32_t smtpLocalMessages = 0;
  int32_t smtpRemoteMessages = 0;
};

// All ten amounts 0: what a reader starts each line with.
inline constexpr TrafficAmounts kNoAmounts{};

// True for +0 and -0. Tested on the bits, because loading and storing 80-bit
// values is what costs in the hot path, and most amounts of a line are zero.
inline bool isZeroAmount(const long double& value) {
  uint64_t mantissa;
  uint16_t signAndExponent;
  std::memcpy(&mantissa, &value, 8);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return mantissa == 0 && (signAndExponent & 0x7fff) == 0;
}

}  // namespace ornix

#endif  // ORNIX_STATS_TRAFFIC_AMOUNTS_H_
