// DialStat: the dial statistics of one connection name, and dialConnections,
// their list in order of first appearance (the dial reader sorts it by name
// at its end). This header owns the layout, the counting of one connection
// (newdial, through a hash index by name) and the carry of summed times;
// reading the dial log belongs to the dial reader.
#ifndef ORNIX_STATS_DIAL_STAT_H_
#define ORNIX_STATS_DIAL_STAT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "base/text_index.h"

namespace ornix {

struct DialStat {
  FixedText<40> name;  // the connection name, in the form first seen
  int32_t hours = 0;   // sums of the parts, carried only when printed
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t dials = 0;  // connection-end lines counted
};

using DialConnections = std::vector<DialStat>;

// Sorts by name, byte-wise ascending ("B" before "a"); stable.
void sortDialConnectionsByName(DialConnections& dialConnections);

// The positions of the records of a dial list by ASCII-lower-folded name.
// It finds the record a walk from the list's start would find first. It
// stays valid while records are only appended through newdial; sorting the
// list invalidates it.
class DialIndex {
 public:
  // Indexes the records `list` already holds.
  explicit DialIndex(const DialConnections& list);
  DialIndex(const DialIndex&) = delete;
  DialIndex& operator=(const DialIndex&) = delete;

  // The position of the record whose folded name is `folded`, or npos.
  size_t find(std::string_view folded);
  // Records `position` under `folded` unless that name is indexed already.
  void add(std::string_view folded, size_t position);

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  TextIndex<size_t> positions_;
};

// Counts one connection of `hours`:`minutes`:`seconds` under `name` (cut to
// the 39 characters of DialStat::name) in `list`: the record whose name
// equals it without regard to ASCII case gains the parts and one dial, or a
// new record with the name in this form is appended. `index` must index
// `list`. Returns false, changing nothing, when a sum would leave the 32-bit
// range or could no longer be carried within it (see carryDialTime).
bool newdial(std::string_view name, DialConnections& list, DialIndex& index, int32_t hours,
             int32_t minutes, int32_t seconds);

// hours:minutes:seconds += the given parts, without carry, when the sums and
// their carried form all fit in 32 bits; otherwise false and nothing changes.
bool addDialTime(int32_t& hours, int32_t& minutes, int32_t& seconds, int32_t addHours,
                 int32_t addMinutes, int32_t addSeconds);

// The carry of summed parts, in this order with whole-number division:
// minutes += seconds / 60, seconds %= 60; then hours += minutes / 60,
// minutes %= 60. The parts must have been summed through addDialTime.
void carryDialTime(int32_t& hours, int32_t& minutes, int32_t& seconds);

}  // namespace ornix

#endif  // ORNIX_STATS_DIAL_STAT_H_
