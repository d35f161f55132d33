/*
 * Counts dial connections into a list with one record per case-folded name, refusing a connection
 * rather than letting a 32-bit sum overflow. newdial cuts and folds the name, finds its record
 * through the DialIndex and adds the time before it counts the dial. The index stores list
 * positions, so sorting has to wait until the last newdial call.
 */
#include "stats/dial_stat.h"

#include <algorithm>
#include <limits>

#include "base/ascii.h"

namespace ornix {

namespace {

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();

constexpr bool fits(int64_t value) { return value >= kMin && value <= kMax; }

}  // namespace

void sortDialConnectionsByName(DialConnections& dialConnections) {
  // string_view compares as unsigned bytes, which is the order required.
  std::stable_sort(dialConnections.begin(), dialConnections.end(),
                   [](const DialStat& a, const DialStat& b) { return a.name.view() < b.name.view(); });
}

DialIndex::DialIndex(const DialConnections& list) {
  for (size_t i = 0; i < list.size(); ++i) add(FoldedCopy<40>(list[i].name.view()).view(), i);
}

size_t DialIndex::find(std::string_view folded) {
  const size_t* found = positions_.find(folded);
  return found == nullptr ? npos : *found;
}

void DialIndex::add(std::string_view folded, size_t position) { positions_.add(folded, position); }

bool newdial(std::string_view name, DialConnections& list, DialIndex& index, int32_t hours,
             int32_t minutes, int32_t seconds) {
  // The record's form of the name, cut to the field; matching uses the same
  // cut text, folded in a copy on the stack.
  const FixedText<40> cut = name;
  const FoldedCopy<40> folded(cut.view());
  const size_t position = index.find(folded.view());
  if (position != DialIndex::npos) {
    DialStat& record = list[position];
    // Checked before addDialTime, which writes the sums: a later refusal would leave the time
    // added without its dial.
    if (record.dials == kMax) return false;
    if (!addDialTime(record.hours, record.minutes, record.seconds, hours, minutes, seconds)) {
      return false;
    }
    ++record.dials;
    return true;
  }
  DialStat record;
  record.name = cut;
  if (!addDialTime(record.hours, record.minutes, record.seconds, hours, minutes, seconds)) {
    return false;
  }
  record.dials = 1;
  list.push_back(record);
  index.add(folded.view(), list.size() - 1);
  return true;
}

bool addDialTime(int32_t& hours, int32_t& minutes, int32_t& seconds, int32_t addHours,
                 int32_t addMinutes, int32_t addSeconds) {
  const int64_t h = int64_t{hours} + addHours;
  const int64_t m = int64_t{minutes} + addMinutes;
  const int64_t s = int64_t{seconds} + addSeconds;
  // The carry must stay in range too, whenever it comes.
  const int64_t carriedMinutes = m + s / 60;
  const int64_t carriedHours = h + carriedMinutes / 60;
  // All five values are tested before anything is written. With minutes at 2147483647 and seconds
  // going from 59 to 60, both sums fit, but the carried minute would not, so the call is refused.
  if (!fits(h) || !fits(m) || !fits(s) || !fits(carriedMinutes) || !fits(carriedHours)) {
    return false;
  }
  hours = static_cast<int32_t>(h);
  minutes = static_cast<int32_t>(m);
  seconds = static_cast<int32_t>(s);
  return true;
}

// For example 1:59:75 becomes 1:60:15 and then 2:00:15; seconds go first because their carry can
// fill up the minutes.
void carryDialTime(int32_t& hours, int32_t& minutes, int32_t& seconds) {
  minutes += seconds / 60;
  seconds %= 60;
  hours += minutes / 60;
  minutes %= 60;
}

}  // namespace ornix
