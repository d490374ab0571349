#include "platform/report/Format.h"

#include <QStringList>
#include <cmath>
#include <cstdint>

namespace zudu::report {

namespace {

QStringList splitSections(const QString& mask) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct NumberMask {
    QString prefix, suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

bool isPlaceholder(QChar c) {
    return c == '0' || c == '#' || c == ',' || c == '.';
}

NumberMask parseNumberMask(const QString& section) {
    NumberMask m;
    bool inNumber = false, done = false, afterPoint = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (inNumber ? m.suffix : m.prefix) += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            if (inNumber)
                done = true;
            continue;
        }
        if (!done && isPlaceholder(c)) {
            inNumber = true;
            m.hasDigits = m.hasDigits || c == '0' || c == '#';
            if (c == '.')
                afterPoint = true;
            else if (c == ',')
                m.thousands = true;
            else if (afterPoint) {
                ++m.maxDecimals;
                if (c == '0')
                    m.minDecimals = m.maxDecimals;
            } else if (c == '0')
                ++m.minInteger;
            continue;
        }
        if (inNumber)
            done = true;
        (inNumber ? m.suffix : m.prefix) += c;
    }
    return m;
}

// |value| scaled to 10^decimals, rounded half away from zero; exact for money.
std::int64_t scaledMagnitude(const Value& v, int decimals, bool& negative) {
    std::int64_t raw;
    if (v.is<db::Currency>())
        raw = v.as<db::Currency>().raw();
    else if (v.is<std::int64_t>())
        raw = v.as<std::int64_t>() * db::Currency::kOne;
    else
        raw = db::Currency::fromDouble(v.toDouble()).raw();
    negative = raw < 0;
    std::uint64_t mag = negative ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    if (decimals >= db::Currency::kScale) {
        for (int i = db::Currency::kScale; i < decimals; ++i)
            mag *= 10;
        return std::int64_t(mag);
    }
    std::uint64_t divisor = 1;
    for (int i = decimals; i < db::Currency::kScale; ++i)
        divisor *= 10;
    return std::int64_t((mag + divisor / 2) / divisor);
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return out;
}

QString applyNumberMask(const NumberMask& m, std::int64_t scaled, bool withSign) {
    std::int64_t unit = 1;
    for (int i = 0; i < m.maxDecimals; ++i)
        unit *= 10;
    QString integer = QString::number(scaled / unit);
    QString fraction = QString::number(scaled % unit).rightJustified(m.maxDecimals, '0');
    if (m.maxDecimals == 0)
        fraction.clear();
    while (fraction.size() > m.minDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    if (integer == "0" && m.minInteger == 0)
        integer.clear();
    integer = integer.rightJustified(m.minInteger, '0');
    if (m.thousands)
        integer = groupThousands(integer);
    QString body = integer;
    if (!fraction.isEmpty())
        body += ',' + fraction;
    if (body.isEmpty() && m.hasDigits)
        body = "0";
    return (withSign ? "-" : "") + m.prefix + body + m.suffix;
}

const char* const kMonthNames[] = {"janeiro",  "fevereiro", "março",    "abril",
                                   "maio",     "junho",     "julho",    "agosto",
                                   "setembro", "outubro",   "novembro", "dezembro"};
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
    const QStringList sections = splitSections(mask);
    bool negative = false;
    const NumberMask first = parseNumberMask(sections[0]);
    std::int64_t scaled = scaledMagnitude(number, first.maxDecimals, negative);
    if (scaled == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return applyNumberMask(parseNumberMask(sections[2]), 0, false);
    if (negative && scaled != 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        const NumberMask neg = parseNumberMask(sections[1]);
        return applyNumberMask(neg, scaledMagnitude(number, neg.maxDecimals, negative), false);
    }
    return applyNumberMask(first, scaled, negative && scaled != 0);
}

QString formatDateTime(const QString& mask, const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i].toLower();
        if (c == '\'' || c == '"') {
            const int end = mask.indexOf(mask[i], i + 1);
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
    if (value.is<QTime>())
        return formatDateTime(mask, QDateTime(QDate(1899, 12, 30), value.as<QTime>()));
    if (value.is<QDateTime>())
        return formatDateTime(mask, value.as<QDateTime>());
    return value.toText();
}

} // namespace zudu::report
