/*
 * Reads the current value of a Firebird generator through a one-row Query and returns it as an
 * int.
 */
#include "platform/db/ValorGenerator.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QRegularExpression>

namespace zudu::db {

int ValorGenerator(const QString& nome, Connection& conexao) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // The name becomes part of the SQL text, as an identifier cannot be a parameter, so it is
    // checked first.
    if (!identifier.match(nome).hasMatch())
        throw DatabaseError(QStringLiteral("Nome de generator inválido: %1").arg(nome));
    Query q(conexao);
    q.SetSQL(QStringLiteral("Select Cast(Gen_Id(%1,0) as Integer) as Codigo From Rdb$Database")
                 .arg(nome));
    q.Open();
    return q.FieldByName(QStringLiteral("Codigo")).AsInteger();
}

} // namespace zudu::db
