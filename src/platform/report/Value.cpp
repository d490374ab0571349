/*
 * Converts report values to numbers, conditions and display text. Each conversion tests the type
 * held before calling as(), since std::get throws on a mismatch, and types it has no rule for get
 * a default instead of an error.
 */
#include "platform/report/Value.h"

#include "platform/report/Format.h"

namespace zudu::report {

bool Value::isNumber() const {
    return is<std::int64_t>() || is<double>() || is<db::Currency>();
}

bool Value::isTemporal() const {
    return is<QDate>() || is<QTime>() || is<QDateTime>();
}

double Value::toDouble() const {
    if (is<std::int64_t>())
        return double(as<std::int64_t>());
    if (is<double>())
        return as<double>();
    if (is<db::Currency>())
        return as<db::Currency>().toDouble();
    if (is<bool>())
        return as<bool>() ? 1 : 0;
    // Works on a copy because replace() edits in place. "12,5" gives 12.5; text that is not a
    // number, including "1.234,56", gives 0.
    if (is<QString>())
        return QString(as<QString>()).replace(',', '.').toDouble();
    return 0;
}

bool Value::toBool() const {
    if (is<bool>())
        return as<bool>();
    if (isNumber())
        return toDouble() != 0;
    // Any non-empty text is true, even "0".
    if (is<QString>())
        return !as<QString>().isEmpty();
    return !isNull();
}

QString Value::toText() const {
    if (is<QString>())
        return as<QString>();
    if (is<std::int64_t>())
        return QString::number(as<std::int64_t>());
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as "0,3".
    if (is<double>())
        return QString::number(as<double>(), 'g', 15).replace('.', ',');
    if (is<db::Currency>())
        return formatNumber(",0.00", *this);
    if (is<bool>())
        return as<bool>() ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (is<QDate>())
        return as<QDate>().toString("dd/MM/yyyy");
    if (is<QTime>())
        return as<QTime>().toString("HH:mm:ss");
    if (is<QDateTime>())
        return as<QDateTime>().toString("dd/MM/yyyy HH:mm:ss");
    // Reached by null and by byte arrays.
    return {};
}

} // namespace zudu::report
