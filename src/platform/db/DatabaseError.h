#pragma once

#include <QString>
#include <stdexcept>

namespace zudu::db {

// Every failure of the data layer: the server's own text (all lines of its status vector), its
// SQL code (negative, as isql shows it; 0 for failures the data layer finds itself) and SQLSTATE.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, const QString& sqlState = {})
        : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode),
          sqlState_(sqlState) {}

    const QString& message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    const QString& sqlState() const { return sqlState_; }

private:
    QString message_;
    int sqlCode_;
    QString sqlState_;
};

} // namespace zudu::db
