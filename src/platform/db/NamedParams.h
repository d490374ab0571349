#pragma once

#include <QString>
#include <QStringList>

namespace zudu::db {

// SQL with named parameters (":P0", ":COD_LOG", also "=:P1" with no blank) turned into the
// client's positional '?' markers. Text in string literals, quoted names and comments is left
// alone. `names` has one entry per marker, in order, upper case; a name may repeat.
struct PositionalSql {
    QString sql;
    QStringList names;
};

PositionalSql toPositional(const QString& sql);

} // namespace zudu::db
