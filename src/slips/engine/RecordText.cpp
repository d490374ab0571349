/*
 * Fits text, numbers, dates and amounts into fixed-width record fields and reads them back.
 * Numbers go through zeroFilled, which relies on padLeft for fill and cut, and centsText builds on
 * it for amounts. Dates go both ways through dateFields, which turns a format into day, month and
 * year runs for textToDate to read by and dateText to write by. Input that does not read gives a
 * fallback date, nothing or a zero amount, depending on the reader. The functions keep no state
 * between calls; only the two-digit year depends on the clock passed in.
 */
#include "slips/engine/RecordText.h"

#include "platform/text/Cp1252.h"

#include <cmath>

namespace zudu::slips {

using zudu::db::Currency;

QString padRight(QStringView text, int width, QChar fill) {
    if (width <= 0)
        return {};
    if (text.size() >= width)
        return text.left(width).toString();
    return text.toString() + QString(width - text.size(), fill);
}

QString padLeft(QStringView text, int width, QChar fill) {
    if (width <= 0)
        return {};
    if (text.size() >= width)
        return text.left(width).toString();
    return QString(width - text.size(), fill) + text.toString();
}

// The cut drops the last digits, not the first: 12345 at width 3 gives "123", so the width must
// fit the largest value expected.
QString zeroFilled(std::int64_t value, int width) {
    return padLeft(QString::number(value), width, u'0');
}

QString blanks(int count) {
    return count > 0 ? QString(count, u' ') : QString();
}

QString digitsOnly(QStringView text) {
    QString out;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

namespace {

// The rows cover 192 to 255 without a gap, so the test after the loop decides only the codes below
// 192. One byte gives one byte, which keeps column positions intact.
char plainLetter(unsigned char c) {
    static const struct {
        unsigned char from, to;
        char letter;
    } kTable[] = {
        {192, 198, 'A'}, {199, 199, 'C'}, {200, 203, 'E'}, {204, 207, 'I'}, {208, 208, 'D'},
        {209, 209, 'N'}, {210, 214, 'O'}, {215, 215, 'x'}, {216, 216, '0'}, {217, 220, 'U'},
        {221, 221, 'Y'}, {222, 222, 'b'}, {223, 223, 'B'}, {224, 230, 'a'}, {231, 231, 'c'},
        {232, 235, 'e'}, {236, 239, 'i'}, {240, 240, 'o'}, {241, 241, 'n'}, {242, 246, 'o'},
        {247, 247, '/'}, {248, 248, '0'}, {249, 252, 'u'}, {253, 253, 'y'}, {254, 254, 'b'},
        {255, 255, 'y'},
    };
    for (const auto& row : kTable) {
        if (c >= row.from && c <= row.to)
            return row.letter;
    }
    // A tab (9) and the codes 127 to 191 end up as blanks.
    const bool kept = c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126);
    return kept ? static_cast<char>(c) : ' ';
}

} // namespace

QString removeAccents(QStringView text) {
    QByteArray bytes = zudu::text::toCp1252(text);
    for (char& b : bytes)
        b = plainLetter(static_cast<unsigned char>(b));
    // By now the bytes are all ASCII, so reading them as Latin-1 changes nothing.
    return QString::fromLatin1(bytes);
}

QString upperAsciiLetters(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return out;
}

std::optional<int> readInteger(QStringView text) {
    text = text.trimmed();
    bool ok = false;
    // toInt also fails on a number outside the int range, so such text gives nothing rather than a
    // wrapped value.
    const int value = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

namespace {

struct DateField {
    QChar kind; // 'd', 'm' or 'y'
    int width;
};

// "dd/mm/yyyy" gives d2, m2, y4: a repeated letter widens the current run and other characters are
// skipped.
QList<DateField> dateFields(QStringView format) {
    QList<DateField> fields;
    for (QChar c : format) {
        const QChar kind = c.toLower();
        if (kind != u'd' && kind != u'm' && kind != u'y')
            continue;
        if (!fields.isEmpty() && fields.back().kind == kind)
            ++fields.back().width;
        else
            fields.append({kind, 1});
    }
    return fields;
}

// Refuses empty text, so "1//2024" fails as a date, and signs, which toInt would accept.
bool allDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// With 2030 as the current year the window is 1980 to 2079: 80 gives 1980, while 79 first gives
// 1979, falls before the start and moves to 2079.
int yearInWindow(int twoDigits, int currentYear) {
    const int start = currentYear - 50;
    int year = start - start % 100 + twoDigits;
    if (year < start)
        year += 100;
    return year;
}

} // namespace

QDate textToDate(QStringView text, QStringView format, QDate fallback, const Clock& clock) {
    text = text.trimmed();
    const QList<DateField> fields = dateFields(format);
    if (text.isEmpty() || fields.size() != 3)
        return fallback;
    QList<QStringView> parts;
    if (format.contains(u'/') || format.contains(u'-')) {
        qsizetype start = 0;
        // The loop runs one step past the last character so that the end of the text closes the
        // last part. Widths are not checked here, so "1/2/2024" is accepted.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'/' || text[i] == u'-') {
                parts.append(text.mid(start, i - start));
                start = i + 1;
            }
        }
    } else {
        qsizetype at = 0;
        for (const DateField& f : fields) {
            parts.append(text.mid(at, f.width));
            at += f.width;
        }
        // mid() clips at the end of the text, so this one comparison refuses both a text that is
        // too short and one that is too long.
        if (at != text.size())
            return fallback;
    }
    if (parts.size() != 3)
        return fallback;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        if (!allDigits(parts[i]))
            return fallback;
        // Digits too long for an int read as 0, which QDate refuses as day, month or year.
        const int value = parts[i].toInt();
        if (fields[i].kind == u'd')
            day = value;
        else if (fields[i].kind == u'm')
            month = value;
        else
            year = parts[i].size() <= 2 ? yearInWindow(value, clock.today().year()) : value;
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : fallback;
}

QString dateText(QDate date, QStringView format) {
    if (!date.isValid())
        return QString(format.size(), u'0');
    QString out;
    const QList<DateField> fields = dateFields(format);
    qsizetype i = 0;
    for (const DateField& f : fields) {
        // The fields come from this same format, so the letter sought is found before the end.
        // Characters passed on the way are copied as they are.
        while (format[i].toLower() != f.kind)
            out += format[i++];
        i += f.width;
        if (f.kind == u'd')
            out += f.width == 1 ? QString::number(date.day()) : zeroFilled(date.day(), 2);
        else if (f.kind == u'm')
            out += f.width == 1 ? QString::number(date.month()) : zeroFilled(date.month(), 2);
        else if (f.width <= 2)
            out += zeroFilled(date.year() % 100, 2);
        else
            out += zeroFilled(date.year(), 4);
    }
    out += format.mid(i);
    return out;
}

double truncateDecimals(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    // The product is read back with 12 significant digits so that 1.15 * 100 stays 115.
    const double scaled = std::stod(QString::number(value * factor, 'g', 12).toStdString());
    // trunc cuts towards zero, so -1.159 at two decimals becomes -1.15.
    return std::trunc(scaled) / factor;
}

Currency truncateDecimals(Currency value, int decimals) {
    if (decimals >= Currency::kScale)
        return value;
    // step is 10 to the power of kScale - decimals. With a difference of 2 it is 100, and a raw
    // 12399 becomes 12300 because the integer division drops the remainder.
    std::int64_t step = 1;
    for (int i = decimals; i < Currency::kScale; ++i)
        step *= 10;
    return Currency::fromRaw(value.raw() / step * step);
}

QString stripLeadingZeros(QStringView text) {
    qsizetype i = 0;
    // Stopping one short of the end turns "000" into "0" and "0070" into "70"; empty text stays
    // empty.
    while (i + 1 < text.size() && text[i] == u'0')
        ++i;
    return text.mid(i).toString();
}

// 1 January 1900 is day 2, and dates before day zero are negative. A result of 0 can mean either
// no date or day zero itself.
int dayNumber(QDate date) {
    static const QDate kDayZero(1899, 12, 30);
    return date.isValid() ? static_cast<int>(kDayZero.daysTo(date)) : 0;
}

int wholeDaysBetween(QDate a, QDate b) {
    const int days = dayNumber(b) - dayNumber(a);
    return days < 0 ? -days : days;
}

std::int64_t amountToCents(Currency value) {
    return value.toCents();
}

// An amount of 12.34 at width 10 gives "0000001234".
QString centsText(Currency value, int width) {
    return zeroFilled(amountToCents(value), width);
}

Currency amountFromCents(QStringView field) {
    field = field.trimmed();
    bool ok = false;
    const qlonglong cents = field.toLongLong(&ok);
    // "1234" becomes 12.34. A blank field gives the same zero amount as a field of zeros.
    return ok ? Currency::fromScaled(cents, 2) : Currency();
}

} // namespace zudu::slips
