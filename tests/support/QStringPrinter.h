#pragma once

#include <QString>
#include <ostream>

// Lets gtest show QString values as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
