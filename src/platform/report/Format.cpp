/*
 * Turns numbers, dates and times into text by a display mask. formatValue picks the path from the
 * type the value holds: numbers go to formatNumber, which hands them to the shared text formatter,
 * while dates and times become a QDateTime for formatDateTime, which walks the mask run by run. A
 * null value or an empty mask gives the value's default text.
 */
#include "platform/report/Format.h"

#include "platform/text/Formats.h"

#include <QStringList>
#include <cmath>
#include <cstdint>

namespace zudu::report {

namespace {

const char* const kMonthNames[] = {"janeiro",  "fevereiro", "março",    "abril",
                                   "maio",     "junho",     "julho",    "agosto",
                                   "setembro", "outubro",   "novembro", "dezembro"};
// Monday comes first because QDate::dayOfWeek numbers Monday 1 and the lookup subtracts one.
const char* const kDayNames[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira",   "sábado",      "domingo"};

int runLength(const QString& s, int i) {
    int n = 1;
    while (i + n < s.size() && s[i + n].toLower() == s[i].toLower())
        ++n;
    return n;
}

QString padded(int v, int width) {
    return QString::number(v).rightJustified(width, '0');
}

} // namespace

QString formatNumber(const QString& mask, const Value& number) {
    // Money stays a Currency all the way, since a double cannot hold most decimal fractions
    // exactly.
    if (number.is<db::Currency>())
        return text::formatNumber(number.as<db::Currency>(), mask);
    if (number.is<std::int64_t>())
        return text::formatNumber(db::Currency::fromInt(number.as<std::int64_t>()), mask);
    return text::formatNumber(number.toDouble(), mask);
}

QString formatDateTime(const QString& mask, const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // True while the last letter run was h. In "hh:mm" the colon is not a letter and leaves the
    // flag set, so mm prints minutes; in "dd/mm" it prints the month.
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i].toLower();
        if (c == '\'' || c == '"') {
            const int end = mask.indexOf(mask[i], i + 1);
            // An unclosed quote takes the rest of the mask as literal text.
            out += mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(mask.size()) : end + 1;
            continue;
        }
        const int n = runLength(mask, i);
        if (c == 'd') {
            if (n == 1 || n == 2)
                out += padded(d.day(), n);
            else
                out += QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]).left(n == 3 ? 3 : -1);
        } else if (c == 'm' && afterHour && n <= 2) {
            out += padded(t.minute(), n);
        } else if (c == 'm') {
            if (n <= 2)
                out += padded(d.month(), n);
            else
                out += QString::fromUtf8(kMonthNames[d.month() - 1]).left(n == 3 ? 3 : -1);
        } else if (c == 'y') {
            // One or two letters give two digits, so 2005 prints as 05; longer runs give the full
            // year.
            out += n <= 2 ? padded(d.year() % 100, 2) : padded(d.year(), 4);
        } else if (c == 'h') {
            out += padded(t.hour(), std::min(n, 2));
        } else if (c == 'n') {
            out += padded(t.minute(), std::min(n, 2));
        } else if (c == 's') {
            out += padded(t.second(), std::min(n, 2));
        } else if (c == 'z') {
            out += padded(t.msec(), n >= 3 ? 3 : 1);
        } else {
            out += mask.mid(i, n);
        }
        if (c.isLetter())
            afterHour = c == 'h';
        i += n;
    }
    return out;
}

QString formatValue(const QString& mask, const Value& value) {
    if (mask.isEmpty() || value.isNull())
        return value.toText();
    if (value.isNumber())
        return formatNumber(mask, value);
    if (value.is<QDate>())
        return formatDateTime(mask, QDateTime(value.as<QDate>(), QTime(0, 0)));
    // A time alone needs some date to form a QDateTime; a mask with date parts would print this
    // one, 30/12/1899.
    if (value.is<QTime>())
        return formatDateTime(mask, QDateTime(QDate(1899, 12, 30), value.as<QTime>()));
    if (value.is<QDateTime>())
        return formatDateTime(mask, value.as<QDateTime>());
    return value.toText();
}

} // namespace zudu::report
