#pragma once

#include "platform/report/Value.h"

#include <QString>

namespace zudu::report {

// Display masks as the templates write them, printed the Brazilian way ('.' thousands,
// ',' decimals). Numbers: "0", "#", "," (thousands on), "." (decimal point), literal text
// before and after, up to three sections "positive;negative;zero": the screen's own masks
// (zudu::text::formatNumber), so a report shows an amount exactly as the window did.
QString formatNumber(const QString& mask, const Value& number);

// Dates and times: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss zzz; m after h is
// minutes; quoted text is literal. Month and weekday names are Portuguese.
QString formatDateTime(const QString& mask, const QDateTime& value);

// A mask applied to any value: numbers take the number mask, dates and times the date mask,
// anything else its default text.
QString formatValue(const QString& mask, const Value& value);

} // namespace zudu::report
