#pragma once

#include <QString>
#include <stdexcept>

namespace zudu::report {

// A fault in a template or its data, with the Portuguese text the window shows.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace zudu::report
