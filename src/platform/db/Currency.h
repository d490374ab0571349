#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace zudu::db {

// Money as a signed 64-bit count of 1/10000, exact to and from NUMERIC/DECIMAL of any scale.
// Every rounding here is half-to-even. Display in pt-BR lives in the formats module.
class Currency {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kOne = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t raw) { return Currency(raw); }
    static Currency fromInt(std::int64_t units) { return Currency(units * kOne); }
    // A NUMERIC's integer with its number of decimals (Firebird's scale with the sign turned).
    static Currency fromScaled(std::int64_t value, int decimals);
    // For the double columns and the rates: rounded at once to 1/10000.
    static Currency fromDouble(double value);
    // "1234.5678", "-0,01", "12": digits with '.' or ',' as decimal point, no thousands marks.
    // More than four decimals round half-to-even; anything else gives nothing.
    static std::optional<Currency> parse(QStringView text);

    constexpr std::int64_t raw() const { return raw_; }
    std::int64_t toScaled(int decimals) const;
    double toDouble() const { return static_cast<double>(raw_) / kOne; }
    // Amount in cents, as the bank records write it.
    std::int64_t toCents() const { return toScaled(2); }
    // Plain decimal text with a '.' point, e.g. "-1234.5000" for decimals = 4.
    QString toDecimalString(int decimals = kScale) const;

    Currency roundedTo(int decimals) const { return fromScaled(toScaled(decimals), decimals); }
    Currency timesRate(double rate) const { return fromDouble(toDouble() * rate); }
    Currency dividedBy(std::int64_t divisor) const;
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr Currency abs() const { return Currency(raw_ < 0 ? -raw_ : raw_); }

    constexpr Currency operator-() const { return Currency(-raw_); }
    constexpr Currency operator+(Currency o) const { return Currency(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return Currency(raw_ - o.raw_); }
    constexpr Currency operator*(std::int64_t n) const { return Currency(raw_ * n); }
    Currency& operator+=(Currency o) {
        raw_ += o.raw_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

// Integer division rounding half-to-even; shared by the money code and the record writers.
std::int64_t divideHalfEven(std::int64_t numerator, std::int64_t denominator);

// 10 to the power n (n from 0 to 18).
constexpr std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace zudu::db
