#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace zudu::db {

// The current value of a generator, read with increment 0: the generator does not advance.
// `nome` is one of the program's generator names (GEN_IMOVEL_ID...), never outside text; a name
// that is not a plain identifier, or that the database does not have, throws DatabaseError.
// To learn the key of a row just inserted use the key the insert returns (Query::ApplyUpdates,
// INSERT ... RETURNING), which another workstation's insert cannot change.
int ValorGenerator(const QString& nome, Connection& conexao);

} // namespace zudu::db
