#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// Brazilian formats of the program, fixed here so that no machine locale changes them:
// decimal ',', thousands '.', money "R$" before the amount with two decimals, dates
// day/month/year, 24-hour times, and two-digit years placed by a window of 50 years.
namespace zudu::text {

inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kThousandsSeparator = u'.';
inline constexpr int kTwoDigitYearWindow = 50;

// The display masks the windows use for amounts and for percentages (2 means 2 %).
inline constexpr char16_t kAmountMask[] = u",0.00";
inline constexpr char16_t kPercentMask[] = u"% ,0.00";

// "R$1.234,56"; negative amounts in parentheses with a blank: "(R$ 1.234,56)".
// The shown cents round half away from zero, as every display mask does; stored amounts keep
// their own half-to-even rounding.
QString formatMoney(db::Currency value);

// A display mask of the program: '0' a digit always shown, '#' a digit shown when significant,
// ',' anywhere before the point turns on thousands grouping, '.' the decimal point, text in
// quotes and any other character literal, ';' separates positive;negative;zero sections.
// With one section a negative value gets '-' in front: ",0.00" -> "-1.234,56"; "% ,0.00" -> "%
// 2,50". The last shown digit rounds half away from zero. Reports use this same function.
QString formatNumber(db::Currency value, QStringView mask);
QString formatNumber(double value, QStringView mask);

// Reads what a user types or what the formats above wrote: optional "R$" or "%", a sign or
// parentheses, '.' thousands groups (only as groups of three) and ',' decimals (up to four, more
// round half-to-even). "1.234,56", "(R$ 1.234,56)", "-0,5", "12 %" are read; "1.2,3" is not.
std::optional<db::Currency> parseNumber(QStringView text);
inline std::optional<db::Currency> parseMoney(QStringView text) {
    return parseNumber(text);
}

// "dd/MM/yyyy", "HH:mm", "HH:mm:ss".
QString formatDate(QDate date);
QString formatTime(QTime time);
QString formatLongTime(QTime time);
// Short date, a blank, long time.
QString formatDateTime(const QDateTime& dateTime);

// The full year of a two-digit year: placed in the hundred years that begin 50 years before the
// current year (in 2024: 74 -> 1974, 73 -> 2073).
int expandTwoDigitYear(int twoDigitYear, int currentYear);

// "d/m/yyyy", "dd/mm/yy" (window above) or "d/m" (current year). Nothing for an invalid date.
std::optional<QDate> parseDate(QStringView text, int currentYear = QDate::currentDate().year());
// "H:mm" or "H:mm:ss", 24-hour.
std::optional<QTime> parseTime(QStringView text);

} // namespace zudu::text
