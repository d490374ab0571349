/*
 * Formats amounts, dates and times as text and reads them back. A mask is split into sections, a
 * section becomes a NumberPattern, and the amount, rounded to a whole number of shown digits, is
 * written through it, so digits are laid out without floating point. The parsers are strict and
 * return nullopt for input that does not fit.
 */
#include "platform/text/Formats.h"

#include <QStringList>

namespace zudu::text {
namespace {

using db::Currency;

// A mask section taken apart. In masks the comma asks for grouping and the point marks the
// decimals, so ",0.00" gives grouped, one integer digit and exactly two decimals.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

bool isNumberChar(QChar c) {
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

// Splits the mask into sections at ';' outside quotes.
QStringList maskSections(QStringView mask) {
    // Starting with one empty section means that sections[0] exists even for an empty mask. Quotes
    // stay in the text because parsePattern has yet to interpret them.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// Runs through prefix, number and suffix in that order. Once the number has ended, further '0',
// '#', ',' and '.' characters are plain suffix text.
NumberPattern parsePattern(QStringView section) {
    NumberPattern p;
    bool inNumber = false;
    bool afterNumber = false;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (afterNumber || inNumber ? p.suffix : p.prefix).append(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            // A quoted piece closes a number that has begun, so digits after it are not part of
            // the pattern.
            afterNumber = afterNumber || inNumber;
            inNumber = false;
            continue;
        }
        if (!afterNumber && isNumberChar(c)) {
            inNumber = true;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                p.grouped = p.grouped || !afterPoint;
            } else if (afterPoint) {
                ++p.maxDecimals;
                // A '0' makes all decimals up to its place mandatory, while '#' raises just the
                // maximum: "0.0#" shows one or two decimals.
                if (c == u'0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == u'0') {
                ++p.minIntegerDigits;
            }
            continue;
        }
        afterNumber = afterNumber || inNumber;
        inNumber = false;
        (afterNumber ? p.suffix : p.prefix).append(c);
    }
    return p;
}

QString groupThousands(const QString& digits) {
    QString out;
    const auto n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" is split
        // before positions 1 and 4. The input must not carry a sign.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(kThousandsSeparator);
        out.append(digits[i]);
    }
    return out;
}

// The absolute value written by the pattern; `scaled` holds it in units of 10^-maxDecimals.
QString applyPattern(const NumberPattern& p, std::int64_t scaled) {
    // Padding guarantees at least one integer digit: 5 with two decimals becomes "005", split into
    // "0" and "05".
    QString digits =
        QString::number(scaled < 0 ? -scaled : scaled).rightJustified(p.maxDecimals + 1, u'0');
    QString integer = digits.left(digits.size() - p.maxDecimals);
    QString fraction = digits.right(p.maxDecimals);
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Without a '0' before the point in the mask, a zero integer part is not shown, so a zero
    // amount under "#" leaves just prefix and suffix.
    if (integer == u"0" && p.minIntegerDigits == 0)
        integer.clear();
    integer = integer.rightJustified(p.minIntegerDigits, u'0');
    if (p.grouped)
        integer = groupThousands(integer);
    QString out = p.prefix + integer;
    if (!fraction.isEmpty())
        out += kDecimalSeparator + fraction;
    return out + p.suffix;
}

// True for an empty string, so callers that need a digit must check the length themselves.
bool allAsciiDigits(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1.234.567" as thousands groups, or plain digits.
std::optional<QString> ungroupedInteger(QStringView integer) {
    if (!integer.contains(kThousandsSeparator))
        return allAsciiDigits(integer) ? std::optional(integer.toString()) : std::nullopt;
    const auto groups = integer.split(kThousandsSeparator);
    QString out;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const auto g = groups[i];
        // The first group has one to three digits and the others exactly three. This refuses
        // "1.5", which would otherwise be read as 15.
        const bool sizeOk = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!sizeOk || !allAsciiDigits(g))
            return std::nullopt;
        out += g;
    }
    return out;
}

// Removes one occurrence, trying the front before the back, and reports whether it did.
bool stripAffix(QString& s, QStringView affix) {
    if (s.startsWith(affix)) {
        s.remove(0, affix.size());
        return true;
    }
    if (s.endsWith(affix)) {
        s.chop(affix.size());
        return true;
    }
    return false;
}

std::optional<int> digitsValue(QStringView s, int minSize, int maxSize) {
    // The length limit comes first; the callers allow four digits at most, so toInt cannot
    // overflow.
    if (s.size() < minSize || s.size() > maxSize || !allAsciiDigits(s))
        return std::nullopt;
    return s.toInt();
}

// Masks round the shown digits half away from zero, as the office's printed figures always
// have; stored amounts keep their own half-to-even rounding.
std::int64_t shownDigits(Currency value, int decimals) {
    if (decimals >= Currency::kScale)
        return value.toScaled(decimals);
    // unit is the number of raw steps in one shown digit. With unit 100, raw 1250 gives (1250 +
    // 50) / 100 = 13. The magnitude is rounded and the sign put back afterwards, so -1250 gives
    // -13.
    std::int64_t unit = 1;
    for (int i = decimals; i < Currency::kScale; ++i)
        unit *= 10;
    const std::int64_t magnitude = (value.abs().raw() + unit / 2) / unit;
    return value.isNegative() ? -magnitude : magnitude;
}

} // namespace

QString formatMoney(Currency value) {
    const QString amount = formatNumber(value.abs(), kAmountMask);
    // Tests the rounded amount, so a negative value that rounds to zero is printed without
    // brackets.
    if (shownDigits(value, 2) < 0)
        return QStringLiteral("(R$ %1)").arg(amount);
    return QStringLiteral("R$") + amount;
}

// Mask sections stand for positive, negative and zero, and the choice is made on the value as
// rounded by the first section. A missing or empty section falls back to the first one.
QString formatNumber(Currency value, QStringView mask) {
    const QStringList sections = maskSections(mask);
    NumberPattern p = parsePattern(sections[0]);
    std::int64_t scaled = shownDigits(value, p.maxDecimals);
    if (scaled == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        p = parsePattern(sections[2]);
        // The chosen section may show a different number of decimals, so the digits are computed
        // again.
        scaled = shownDigits(value, p.maxDecimals);
    } else if (scaled < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        p = parsePattern(sections[1]);
        // No minus is added, because a negative section supplies its own mark: -5 is "(5)" under
        // "0;(0)" but "-5" under "0".
        return applyPattern(p, shownDigits(value, p.maxDecimals));
    }
    const QString text = applyPattern(p, scaled);
    return scaled < 0 ? u'-' + text : text;
}

QString formatNumber(double value, QStringView mask) {
    return formatNumber(Currency::fromDouble(value), mask);
}

std::optional<Currency> parseNumber(QStringView text) {
    QString s;
    // Spaces are dropped wherever they stand, so "1 234" reads as 1234.
    for (QChar c : text)
        if (!c.isSpace())
            s.append(c);
    bool negative = false;
    if (s.startsWith(u'(') && s.endsWith(u')')) {
        negative = true;
        s = s.mid(1, s.size() - 2);
    }
    // One sign, on either side of the symbol: "-R$ 5,00", "R$ -5,00".
    int signs = negative ? 1 : 0;
    // The first pass takes a sign outside the symbol and then the symbol itself; the second takes
    // a sign that stood inside it. A percent sign is removed without dividing the number.
    for (int pass = 0; pass < 2; ++pass) {
        if (stripAffix(s, u"-")) {
            negative = true;
            ++signs;
        } else if (stripAffix(s, u"+")) {
            ++signs;
        }
        if (pass == 0 && !stripAffix(s, u"R$"))
            stripAffix(s, u"%");
    }
    // Brackets count as a sign, so "(-5)" is refused like "--5".
    if (signs > 1)
        return std::nullopt;
    if (s.isEmpty())
        return std::nullopt;
    const qsizetype comma = s.indexOf(kDecimalSeparator);
    const QStringView integer = QStringView(s).left(comma < 0 ? s.size() : comma);
    const QStringView fraction = comma < 0 ? QStringView() : QStringView(s).mid(comma + 1);
    const auto digits = ungroupedInteger(integer);
    // A second comma ends up in the fraction and fails the digit test; a comma alone has no digits
    // on either side.
    if (!digits || !allAsciiDigits(fraction) || (digits->isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    const auto value = Currency::parse(QString(*digits + u'.' + fraction.toString()));
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

QString formatDate(QDate date) {
    return date.toString(u"dd/MM/yyyy");
}

QString formatTime(QTime time) {
    return time.toString(u"HH:mm");
}

QString formatLongTime(QTime time) {
    return time.toString(u"HH:mm:ss");
}

QString formatDateTime(const QDateTime& dateTime) {
    return formatDate(dateTime.date()) + u' ' + formatLongTime(dateTime.time());
}

// Picks the one year with these last two digits among the hundred starting at the threshold. With
// a threshold of 1975, 80 gives 1980, while 10 gives 1910, which is too early and becomes 2010.
int expandTwoDigitYear(int twoDigitYear, int currentYear) {
    const int threshold = currentYear - kTwoDigitYearWindow;
    int year = threshold / 100 * 100 + twoDigitYear;
    if (year < threshold)
        year += 100;
    return year;
}

std::optional<QDate> parseDate(QStringView text, int currentYear) {
    const auto parts = text.trimmed().split(u'/');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const auto day = digitsValue(parts[0], 1, 2);
    const auto month = digitsValue(parts[1], 1, 2);
    std::optional<int> year = currentYear;
    if (parts.size() == 3) {
        // Overwrites the current-year default, so a malformed year fails instead of being
        // replaced. Years of one or two digits are expanded; longer ones are taken as written.
        year = digitsValue(parts[2], 1, 4);
        if (year && parts[2].size() <= 2)
            year = expandTwoDigitYear(*year, currentYear);
    }
    if (!day || !month || !year)
        return std::nullopt;
    // QDate does the calendar check, so 31/02 is refused, and 29/02 without a year depends on
    // currentYear.
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QTime> parseTime(QStringView text) {
    const auto parts = text.trimmed().split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    // The hour may have one digit but minutes and seconds need two: "9:05" is read and "9:5" is
    // not. Absent seconds count as 0.
    const auto hour = digitsValue(parts[0], 1, 2);
    const auto minute = digitsValue(parts[1], 2, 2);
    const auto second = parts.size() == 3 ? digitsValue(parts[2], 2, 2) : std::optional(0);
    if (!hour || !minute || !second)
        return std::nullopt;
    const QTime time(*hour, *minute, *second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace zudu::text
