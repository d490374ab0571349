/*
 * Converts money between its integer count of 1/10000 and scaled integers, doubles and text.
 * Conversions that drop decimals of an integer go through divideHalfEven, so they round alike.
 */
#include "platform/db/Currency.h"

#include <cmath>

namespace zudu::db {

// 25/10 has quotient 2 and an exact half left; 2 is even, so it stays. 35/10 goes from 3 to 4, and
// -35/10 from -3 to -4. The denominator must not be zero.
std::int64_t divideHalfEven(std::int64_t num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num / den;
    const std::int64_t r = num % den;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += (num < 0) ? -1 : 1;
    return q;
}

// 12345 with 2 decimals is multiplied by 100 and gives raw 1234500, that is 123.45.
Currency Currency::fromScaled(std::int64_t value, int decimals) {
    if (decimals <= kScale)
        return Currency(value * powerOfTen(kScale - decimals));
    return Currency(divideHalfEven(value, powerOfTen(decimals - kScale)));
}

std::int64_t Currency::toScaled(int decimals) const {
    if (decimals >= kScale)
        return raw_ * powerOfTen(decimals - kScale);
    return divideHalfEven(raw_, powerOfTen(kScale - decimals));
}

Currency Currency::fromDouble(double value) {
    // Reading the double with 15 significant digits first keeps 1.15 from becoming 1.1499...
    const double scaled = std::stod(QString::number(value * kOne, 'g', 15).toStdString());
    return Currency(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

std::optional<Currency> Currency::parse(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    std::int64_t digits = 0;
    int decimals = 0;
    bool point = false;
    bool any = false;
    for (QChar c : text) {
        if (c == u'.' || c == u',') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            // Leaves room for one more digit, so the next line cannot overflow.
            if (digits > (INT64_MAX - 9) / 10)
                return std::nullopt;
            digits = digits * 10 + (c.unicode() - u'0');
            decimals += point ? 1 : 0;
            any = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any)
        return std::nullopt;
    if (decimals > 18)
        return std::nullopt;
    // The sign is applied after rounding; half-to-even gives the same size for both signs.
    const Currency c = fromScaled(digits, decimals);
    return negative ? -c : c;
}

QString Currency::toDecimalString(int decimals) const {
    const std::int64_t scaled = toScaled(decimals);
    const bool negative = scaled < 0;
    // Negating as unsigned also works for the lowest 64-bit value, which has no positive
    // counterpart.
    const std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(scaled) : scaled;
    // Padding guarantees a digit before the point: -0.05 with 2 decimals goes from "5" to "005"
    // and then to "-0.05".
    QString digits = QString::number(mag).rightJustified(decimals + 1, u'0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    return negative ? u'-' + digits : digits;
}

Currency Currency::dividedBy(std::int64_t divisor) const {
    return Currency(divideHalfEven(raw_, divisor));
}

} // namespace zudu::db
