#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace zudu::schema {

// The database as the program expects it is built by ordered steps: the SQL files
// src/schema/steps/NNNN_description.sql, compiled into the program as resources. Each file is an
// isql script (statements end with ';', "SET TERM ^ ;" switches the terminator for trigger and
// procedure bodies; COMMIT lines are accepted). The table SCHEMA_VERSAO records every step
// applied, by file name; Upgrade applies, in file-name order, the steps a database has not had.
// A later feature adds its tables by adding a new file with the next number; it never edits a
// step that has shipped.

// The folder of the program's steps (a resource folder).
QString StepFolder();
// Step names in the order they apply, e.g. "0001_base".
QStringList Steps(const QString& folder = StepFolder());
// Steps already applied to the database, in order.
QStringList AppliedSteps(db::Connection& conexao);
// Applies the missing steps; each statement commits as it runs, the step is recorded after
// its last statement. A failing statement stops the upgrade with its DatabaseError, which names
// the step; the steps before it stay applied and recorded.
void Upgrade(db::Connection& conexao, const QString& folder = StepFolder());

// Opens the database of `params`: a local path that does not exist is created first (with its
// folder); then the schema is brought up to date. When building a new database fails, the
// half-made file is removed. Errors come as db::DatabaseError with the server's text.
void OpenDatabase(db::Connection& conexao, const db::ConnectionParams& params);

// Where a workstation keeps its embedded database when the settings name none:
// the user's data folder, e.g. ~/.local/share/Zududurovir/ZUDUDUROVIR.FDB.
QString DefaultDatabasePath();

// The statements of an isql script, terminators removed; SET TERM and COMMIT are consumed.
QStringList SplitStatements(const QString& script);

} // namespace zudu::schema
