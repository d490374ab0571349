#pragma once

#include "platform/db/Currency.h"
#include "slips/engine/Clock.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// Text routines every record writer and reader relies on; their exact behaviour is part of the
// file formats (cut rules, fills, the accent table, the two-digit-year window).
namespace zudu::slips {

// A shorter text gets fill characters appended; a longer one keeps its leftmost width characters.
QString padRight(QStringView text, int width, QChar fill = u' ');
// A shorter text gets fill characters in front; a longer one also keeps its LEFTMOST characters.
QString padLeft(QStringView text, int width, QChar fill = u' ');
// The decimal text of the value padded left with "0", cut like padLeft; width 0 gives "".
QString zeroFilled(std::int64_t value, int width);
QString blanks(int count);
QString digitsOnly(QStringView text);
// Through Windows-1252 (unknown characters become "?"), accented letters to their base letters,
// then everything but 8, 10, 13 and 32-126 to a blank.
QString removeAccents(QStringView text);
// Only the letters a-z become capitals; accented letters and the rest stay.
QString upperAsciiLetters(QStringView text);

// The trimmed text as a 32-bit integer with an optional sign; nothing when it does not read.
std::optional<int> readInteger(QStringView text);

// Day, month and year in the order of the format ("DD/MM/YYYY", "dd/mm/yy", "ddmmyy",
// "ddmmyyyy"). With separators in the format the text may use "/" or "-"; without them the
// fields are read by the format's widths. A year of at most two digits falls in the hundred
// years that begin 50 years before the current year. Empty or invalid text gives the fallback.
QDate textToDate(QStringView text, QStringView format, QDate fallback = {},
                 const Clock& clock = systemClock());
// The date written with the format's d, dd, m, mm, yy and yyyy (letters in either case; other
// characters literal); no date gives as many "0" as the format has characters.
QString dateText(QDate date, QStringView format);

// The fraction cut after the given decimals, no rounding.
double truncateDecimals(double value, int decimals);
zudu::db::Currency truncateDecimals(zudu::db::Currency value, int decimals);
// Leading "0" removed, keeping at least the last character.
QString stripLeadingZeros(QStringView text);
// Whole days between two dates, never negative; a missing date counts as day 0 (30/12/1899).
int wholeDaysBetween(QDate a, QDate b);
// The serial day number of a date (0 for no date), for the comparisons the layouts make.
int dayNumber(QDate date);

// Amounts in records: cents, halves to even; amount fields read back as cents.
std::int64_t amountToCents(zudu::db::Currency value);
QString centsText(zudu::db::Currency value, int width);
zudu::db::Currency amountFromCents(QStringView field);

} // namespace zudu::slips
