// The texts of the machine-readable reports (CSV and JSON): amounts printed
// exactly, date-times in ISO 8601 form, CSV fields and JSON strings. Owns
// these conversions only; which fields a report holds and their order belong
// to csv_report and json_report. docs/export.md describes every form.
#ifndef ORNIX_REPORT_EXPORT_TEXT_H_
#define ORNIX_REPORT_EXPORT_TEXT_H_

#include <string>
#include <string_view>

namespace ornix {

// Appends `value` to `out` so that reading the text back as an 80-bit long
// double gives `value` again: a whole number as its exact integer digits
// ("1180591620717411303424", "-5"), any other finite value in fixed
// notation with the fewest digits that read back to it ("0.1", "12.5").
// Both zeros print "0". Infinities and not-a-number (sums of absurd byte
// counts only) print "inf", "-inf" and "nan".
void appendAmount(std::string& out, long double value);

// True for a value that appendAmount prints as digits (a finite one).
bool isNumberText(long double value);

// Appends the date-time `dateTime` (days since 30 December 1899) as
// "YYYY-MM-DDTHH:MM:SS", with ".mmm" added when it has milliseconds.
void appendIsoDateTime(std::string& out, double dateTime);

// Appends one CSV field holding text: quoted (with inner quotes doubled)
// when it holds a comma, a quote, a control byte or DEL; and, so that no
// spreadsheet runs it as a formula, an apostrophe put before a text that
// begins with "=", "+", "-", "@", a tab or a CR. The bytes are kept as they
// stand otherwise. Numbers are appended as they are, never through this.
void appendCsvText(std::string& out, std::string_view text);

// Appends `text` as a JSON string, quotes included: valid UTF-8 is kept,
// with '"', '\' and the control characters escaped; every byte that is not
// part of a valid UTF-8 sequence becomes the escape \udcXX of its value XX
// (as Python's "surrogateescape" decodes it), so that the bytes can be had
// back: json.loads(...).encode("utf-8", "surrogateescape").
void appendJsonString(std::string& out, std::string_view text);

}  // namespace ornix

#endif  // ORNIX_REPORT_EXPORT_TEXT_H_
