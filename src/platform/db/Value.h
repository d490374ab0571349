#pragma once

#include "platform/db/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace zudu::db {

// One typed value: a parameter, a field read from a row, a value assigned to a field.
// Exact decimals keep their digits and number of decimals, as NUMERIC/DECIMAL hold them.
// Conversions follow the field accessors of a query: text parses, numbers print with '.'
// and dates as "dd/MM/yyyy"; a conversion that cannot be made throws DatabaseError.
class Value {
public:
    enum class Type { Null, Integer, Decimal, Double, Text, Date, Time, DateTime, Bytes, Boolean };

    Value() = default;
    Value(int v) : type_(Type::Integer), int_(v) {}
    Value(long v) : type_(Type::Integer), int_(v) {}
    Value(long long v) : type_(Type::Integer), int_(v) {}
    Value(double v) : type_(Type::Double), double_(v) {}
    Value(Currency v) : type_(Type::Decimal), int_(v.raw()), scale_(Currency::kScale) {}
    Value(const QString& v) : type_(Type::Text), text_(v) {}
    Value(const char* v) : type_(Type::Text), text_(QString::fromUtf8(v)) {}
    Value(QDate v) : type_(v.isValid() ? Type::Date : Type::Null), date_(v) {}
    Value(QTime v) : type_(v.isValid() ? Type::Time : Type::Null), time_(v) {}
    Value(const QDateTime& v)
        : type_(v.isValid() ? Type::DateTime : Type::Null), date_(v.date()), time_(v.time()) {}

    static Value null() { return {}; }
    // `digits` / 10^decimals, e.g. decimal(12345, 2) is 123.45.
    static Value decimal(std::int64_t digits, int decimals);
    static Value bytes(const QByteArray& data);
    static Value boolean(bool v);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    QString toString() const;
    std::int64_t toInt64() const;
    int toInt() const;
    double toDouble() const;
    Currency toCurrency() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;
    bool toBool() const;

    // For exact decimals: the integer and its number of decimals.
    std::int64_t decimalDigits() const { return int_; }
    int decimals() const { return scale_; }

    // Order for sorting: nulls first, numbers by value, text by the pt-BR collation is left to
    // the caller (Query sorts text with a collator); here text compares case-insensitively.
    friend int compare(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b) { return compare(a, b) == 0; }

private:
    Type type_ = Type::Null;
    std::int64_t int_ = 0;
    double double_ = 0;
    int scale_ = 0;
    QString text_;
    QByteArray bytes_;
    QDate date_;
    QTime time_;
};

} // namespace zudu::db
