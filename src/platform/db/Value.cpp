/*
 * Converts, prints and compares single typed values. type_ decides which member holds the content,
 * and each conversion switches on it: a null gives zero, false, or an empty or invalid result,
 * text is parsed, and a pairing with no meaning ends in cannotConvert(), which throws. compare()
 * ranks nulls first, then picks a numeric, temporal, byte or text comparison from the two types,
 * using the same conversions where the types differ.
 */
#include "platform/db/Value.h"

#include "platform/db/DatabaseError.h"

#include <cmath>

namespace zudu::db {
namespace {

// toDate() and toTime() try these formats first, so text printed by toString() parses back.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Being [[noreturn]], it lets a converter finish on this call without a return value. The message
// uses toString(), which handles each type without throwing, so a failure cannot lead back here.
[[noreturn]] void cannotConvert(const Value& v, const char* target) {
    throw DatabaseError(QStringLiteral("Não é possível converter '%1' em %2")
                            .arg(v.toString(), QString::fromLatin1(target)));
}

bool isNumeric(Value::Type t) {
    return t == Value::Type::Integer || t == Value::Type::Decimal || t == Value::Type::Double ||
           t == Value::Type::Boolean;
}

bool isTemporal(Value::Type t) {
    return t == Value::Type::Date || t == Value::Type::Time || t == Value::Type::DateTime;
}

// Exact numbers compared at a common number of decimals; 128 bits keep the products exact.
int compareExact(std::int64_t a, int aScale, std::int64_t b, int bScale) {
    // Scales up the side with fewer decimals: 123.45 (12345, 2) against 123 (123, 0) compares
    // 12345 with 12300 and gives 1.
    __int128 x = a, y = b;
    for (int s = aScale; s < bScale; ++s)
        x *= 10;
    for (int s = bScale; s < aScale; ++s)
        y *= 10;
    return x < y ? -1 : (x > y ? 1 : 0);
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

Value Value::decimal(std::int64_t digits, int decimals) {
    Value v;
    v.type_ = Type::Decimal;
    v.int_ = digits;
    v.scale_ = decimals;
    return v;
}

Value Value::bytes(const QByteArray& data) {
    Value v;
    v.type_ = Type::Bytes;
    v.bytes_ = data;
    return v;
}

// Kept as 1 or 0 in int_ with scale 0, so compare() can treat it as a number: true equals Integer
// 1.
Value Value::boolean(bool b) {
    Value v;
    v.type_ = Type::Boolean;
    v.int_ = b ? 1 : 0;
    return v;
}

QString Value::toString() const {
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(int_);
    case Type::Decimal: {
        if (scale_ <= 0)
            return QString::number(int_);
        // Negating in unsigned arithmetic keeps the most negative 64-bit value from overflowing.
        // The sign is printed apart because the whole part may be 0: decimal(-5, 2) has magnitude
        // 5 and unit 100, giving 0 and 05, so "-0.05".
        const std::uint64_t magnitude =
            int_ < 0 ? ~static_cast<std::uint64_t>(int_) + 1 : static_cast<std::uint64_t>(int_);
        const std::uint64_t unit = static_cast<std::uint64_t>(powerOfTen(scale_));
        return QStringLiteral("%1%2.%3")
            .arg(int_ < 0 ? "-" : "")
            .arg(magnitude / unit)
            .arg(magnitude % unit, scale_, 10, QLatin1Char('0'));
    }
    case Type::Double:
        // Fifteen significant digits drop binary noise, so 0.1 + 0.2 prints as 0.3; from 1e15 up
        // the 'g' format switches to an exponent.
        return QString::number(double_, 'g', 15);
    case Type::Text:
        return text_;
    case Type::Date:
        return date_.toString(kDateFormat);
    case Type::Time:
        return time_.toString(kTimeFormat);
    case Type::DateTime:
        return date_.toString(kDateFormat) + u' ' + time_.toString(kTimeFormat);
    case Type::Bytes:
        return QString::fromUtf8(bytes_);
    case Type::Boolean:
        return int_ ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

std::int64_t Value::toInt64() const {
    switch (type_) {
    case Type::Null:
        return 0;
    case Type::Integer:
    case Type::Boolean:
        return int_;
    case Type::Decimal:
        return scale_ <= 0 ? int_ : divideHalfEven(int_, powerOfTen(scale_));
    case Type::Double:
        return std::llround(double_);
    case Type::Text: {
        bool ok = false;
        const qlonglong n = text_.trimmed().toLongLong(&ok);
        if (ok)
            return n;
        if (const auto c = Currency::parse(text_))
            return c->toScaled(0);
        break;
    }
    default:
        break;
    }
    cannotConvert(*this, "inteiro");
}

int Value::toInt() const {
    return static_cast<int>(toInt64());
}

double Value::toDouble() const {
    switch (type_) {
    case Type::Null:
        return 0;
    case Type::Integer:
    case Type::Boolean:
        return static_cast<double>(int_);
    case Type::Decimal:
        return static_cast<double>(static_cast<long double>(int_) / powerOfTen(scale_));
    case Type::Double:
        return double_;
    case Type::Text: {
        bool ok = false;
        const double d = QString(text_.trimmed()).replace(u',', u'.').toDouble(&ok);
        if (ok)
            return d;
        break;
    }
    default:
        break;
    }
    cannotConvert(*this, "número");
}

Currency Value::toCurrency() const {
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Integer:
    case Type::Boolean:
        return Currency::fromInt(int_);
    case Type::Decimal:
        return Currency::fromScaled(int_, scale_);
    case Type::Double:
        return Currency::fromDouble(double_);
    case Type::Text:
        if (const auto c = Currency::parse(text_))
            return *c;
        break;
    default:
        break;
    }
    cannotConvert(*this, "valor monetário");
}

QDate Value::toDate() const {
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Date:
    case Type::DateTime:
        return date_;
    case Type::Text: {
        const QString t = text_.trimmed();
        if (t.isEmpty())
            return {};
        for (const QString& f : {kDateFormat, QStringLiteral("yyyy-MM-dd")}) {
            // Only as many characters as the format has are parsed, so a date followed by a time
            // still gives its date: "05/03/2024 14:30:00" is cut to "05/03/2024".
            const QDate d = QDate::fromString(t.left(f.size()), f);
            if (d.isValid())
                return d;
        }
        break;
    }
    default:
        break;
    }
    cannotConvert(*this, "data");
}

QTime Value::toTime() const {
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Time:
    case Type::DateTime:
        return time_;
    case Type::Text: {
        const QString t = text_.trimmed();
        if (t.isEmpty())
            return {};
        for (const QString& f : {kTimeFormat, QStringLiteral("HH:mm")}) {
            const QTime time = QTime::fromString(t, f);
            if (time.isValid())
                return time;
        }
        break;
    }
    default:
        break;
    }
    cannotConvert(*this, "hora");
}

QDateTime Value::toDateTime() const {
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Date:
        return QDateTime(date_, QTime(0, 0));
    case Type::DateTime:
        return QDateTime(date_, time_);
    case Type::Text: {
        const QString t = text_.trimmed();
        if (t.isEmpty())
            return {};
        // The last two formats accept a date alone, which gives midnight, as a Date value does.
        for (const QString& f :
             {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
              kDateFormat, QStringLiteral("yyyy-MM-dd")}) {
            const QDateTime dt = QDateTime::fromString(t, f);
            if (dt.isValid())
                return dt;
        }
        break;
    }
    default:
        break;
    }
    cannotConvert(*this, "data e hora");
}

// Bytes are returned as held; passing them through toString() would alter data that is not valid
// UTF-8.
QByteArray Value::toBytes() const {
    return type_ == Type::Bytes ? bytes_ : toString().toUtf8();
}

bool Value::toBool() const {
    switch (type_) {
    case Type::Null:
        return false;
    case Type::Text: {
        const QString t = text_.trimmed().toUpper();
        // Other text is false and does not throw, while a date, time or byte value throws in
        // toInt64().
        return t == u"S" || t == u"T" || t == u"TRUE" || t == u"1";
    }
    default:
        return toInt64() != 0;
    }
}

int compare(const Value& a, const Value& b) {
    using T = Value::Type;
    // false orders before true, so a null comes before a value and two nulls are equal.
    if (a.isNull() || b.isNull())
        return threeWay(!a.isNull(), !b.isNull());
    if (isNumeric(a.type_) && isNumeric(b.type_)) {
        if (a.type_ == T::Double || b.type_ == T::Double)
            return threeWay(a.toDouble(), b.toDouble());
        return compareExact(a.int_, a.scale_, b.int_, b.scale_);
    }
    if (isTemporal(a.type_) && isTemporal(b.type_)) {
        // A Date holds no time and a Time no date; the invalid part sorts first, so a Date comes
        // before a DateTime at 00:00 of the same day.
        const int byDate = threeWay(a.date_, b.date_);
        return byDate != 0 ? byDate : threeWay(a.time_, b.time_);
    }
    if (a.type_ == T::Bytes && b.type_ == T::Bytes)
        return threeWay(a.bytes_, b.bytes_);
    // Remaining mixes compare as printed text, so Integer 5 equals Text "5". The result may be any
    // negative or positive number, so callers must test its sign, not -1 or 1.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace zudu::db
