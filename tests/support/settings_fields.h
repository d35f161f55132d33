// The switches and choices of RunSettings as whole numbers, so that tests
// can hold cases of several fields of different types in one table:
// kDial.get(s) is 0 or 1, kFormat.get(s) the enum's value.
#ifndef ORNIX_TESTS_SUPPORT_SETTINGS_FIELDS_H_
#define ORNIX_TESTS_SUPPORT_SETTINGS_FIELDS_H_

#include <type_traits>

#include "settings/run_settings.h"

namespace ornix::test_support {

// Gives settings members of different types one access through int, so that a table row can name a
// field, set it and read it back. The template takes the two member pointers at compile time and
// produces the getter and setter, and the constants below are its instances, ready to be copied
// into a table. Values pass through static_cast in both directions without a range check, so a row
// must use a number that its field can hold. For enum fields, the int constants at the end supply
// those numbers.
struct SettingsField {
  const char* name;
  int (*get)(const RunSettings&);
  void (*set)(RunSettings&, int);
};

// The field `Part`.*`Field` of a RunSettings (e.g. scan, then dial).
template <auto Part, auto Field>
constexpr SettingsField settingsField(const char* name) {
  using Value = std::remove_cvref_t<decltype(RunSettings{}.*Part.*Field)>;
  // The lambdas capture nothing, since Part and Field are template arguments, and only therefore
  // convert to plain function pointers. Value has its reference stripped because decltype of a
  // member access through a pointer yields a reference type. A bool field set to 2 would read back
  // as 1.
  return {name, [](const RunSettings& s) { return static_cast<int>(s.*Part.*Field); },
          [](RunSettings& s, int value) { s.*Part.*Field = static_cast<Value>(value); }};
}

// The string is independent of the member pointers, so the compiler does not notice when the two
// disagree.
inline constexpr SettingsField kHttp = settingsField<&RunSettings::scan, &ScanSettings::http>("http");
inline constexpr SettingsField kDial = settingsField<&RunSettings::scan, &ScanSettings::dial>("dial");
inline constexpr SettingsField kMail = settingsField<&RunSettings::scan, &ScanSettings::mail>("mail");
inline constexpr SettingsField kScanMode =
    settingsField<&RunSettings::scan, &ScanSettings::scanMode>("scanMode");
inline constexpr SettingsField kUrl = settingsField<&RunSettings::scan, &ScanSettings::url>("url");
inline constexpr SettingsField kUrlLevel =
    settingsField<&RunSettings::scan, &ScanSettings::urlLevel>("urlLevel");
inline constexpr SettingsField kThreads =
    settingsField<&RunSettings::scan, &ScanSettings::threads>("threads");
// An enum field: get returns the enumerator's number, to be compared with kText, kHtml, kCsv or
// kJson below.
inline constexpr SettingsField kFormat =
    settingsField<&RunSettings::report, &ReportSettings::format>("format");
inline constexpr SettingsField kCgi = settingsField<&RunSettings::report, &ReportSettings::cgi>("cgi");
inline constexpr SettingsField kKb = settingsField<&RunSettings::report, &ReportSettings::kb>("kb");
inline constexpr SettingsField kShownull =
    settingsField<&RunSettings::report, &ReportSettings::shownull>("shownull");
inline constexpr SettingsField kAlias =
    settingsField<&RunSettings::report, &ReportSettings::alias>("alias");
inline constexpr SettingsField kCharts =
    settingsField<&RunSettings::report, &ReportSettings::charts>("charts");
inline constexpr SettingsField kSortOrder =
    settingsField<&RunSettings::report, &ReportSettings::sortOrder>("sortOrder");

// The enum values as the tables write them.
inline constexpr int kText = static_cast<int>(ReportFormat::kText);
// Cast from the enumerators, not typed as digits, so the tables stay right when the enum is
// renumbered.
inline constexpr int kHtml = static_cast<int>(ReportFormat::kHtml);
inline constexpr int kCsv = static_cast<int>(ReportFormat::kCsv);
inline constexpr int kJson = static_cast<int>(ReportFormat::kJson);
// As ints, constants of different enums can be equal and the compiler no longer tells them apart,
// so kFull and kFast belong with kScanMode alone.
inline constexpr int kFull = static_cast<int>(ScanMode::kFull);
inline constexpr int kFast = static_cast<int>(ScanMode::kFast);
inline constexpr int kNone = static_cast<int>(SortOrder::kNone);
inline constexpr int kTraffic = static_cast<int>(SortOrder::kTraffic);
inline constexpr int kName = static_cast<int>(SortOrder::kName);

}  // namespace ornix::test_support

#endif  // ORNIX_TESTS_SUPPORT_SETTINGS_FIELDS_H_
