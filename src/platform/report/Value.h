#pragma once

#include "platform/db/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace zudu::report {

// A typed value as the report sees it: a dataset cell, a variable or an expression's result.
// Values are never parsed as expressions, so any text (quotes, brackets) prints as given.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, db::Currency, QString,
                                 QDate, QTime, QDateTime, QByteArray>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(std::int64_t v) : v_(v) {}
    // qint64 is long long, which std::int64_t is not everywhere.
    template <typename T, std::enable_if_t<std::is_same_v<T, long long> &&
                                               !std::is_same_v<std::int64_t, long long>,
                                           int> = 0>
    Value(T v) : v_(std::int64_t(v)) {}
    Value(double v) : v_(v) {}
    Value(db::Currency v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDate& v) : v_(v) {}
    Value(const QTime& v) : v_(v) {}
    Value(const QDateTime& v) : v_(v) {}
    Value(const QByteArray& v) : v_(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isNumber() const;
    bool isTemporal() const;
    template <typename T> bool is() const { return std::holds_alternative<T>(v_); }
    template <typename T> const T& as() const { return std::get<T>(v_); }
    const Storage& storage() const { return v_; }

    double toDouble() const;
    bool toBool() const;
    // Default display: plain numbers with a decimal comma, money as ",0.00", dates dd/mm/yyyy.
    QString toText() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

} // namespace zudu::report
