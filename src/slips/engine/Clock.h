#pragma once

#include <QDate>
#include <QDateTime>

namespace zudu::slips {

// Everything in the engine that reads the date or the time asks this, so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const Clock& systemClock();

} // namespace zudu::slips
