/*
 * Creates or opens the database and brings its schema up to date from ordered SQL scripts. Upgrade
 * compares the script names with those in the version table, then runs each missing script
 * statement by statement and records it. SplitStatements does the cutting, since SET TERM is a
 * command of isql and not one the server understands.
 */
#include "schema/Schema.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zudu::schema {
namespace {

// Firebird keeps unquoted names in upper case and the catalogue lookup compares exactly, so this
// stays upper case. The SQL texts below spell the name out again and must change with it.
const QString kVersionTable = QStringLiteral("SCHEMA_VERSAO");

QString stepScript(const QString& folder, const QString& step) {
    QFile file(QDir(folder).filePath(step + QStringLiteral(".sql")));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError(QStringLiteral("Passo do esquema ausente: %1").arg(step));
    return QString::fromUtf8(file.readAll());
}

// Asks the system catalogue, so a new database answers false instead of failing on a missing
// table.
bool hasVersionTable(db::Connection& conexao) {
    db::Query q(conexao);
    q.SetSQL(QStringLiteral(
        "select count(*) as N from RDB$RELATIONS where RDB$RELATION_NAME = :TABELA"));
    q.SetParam(QStringLiteral("TABELA"), kVersionTable);
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
}

// The primary key refuses a step recorded twice; the time comes from its default, as Upgrade
// inserts only the name.
void createVersionTable(db::Connection& conexao) {
    conexao.ExecuteDirect(QStringLiteral("create table SCHEMA_VERSAO ("
                                         " PASSO varchar(100) not null primary key,"
                                         " APLICADO_EM timestamp default current_timestamp)"));
}

// Skips blanks and comments from `at`; returns the index of the next significant character.
qsizetype skipSpace(const QString& s, qsizetype at) {
    // Loops because blanks and comments can follow one another; an unclosed comment runs to the
    // end of the script.
    while (at < s.size()) {
        if (s[at].isSpace()) {
            ++at;
        } else if (s.mid(at, 2) == u"--") {
            const qsizetype end = s.indexOf(u'\n', at);
            at = end < 0 ? s.size() : end + 1;
        } else if (s.mid(at, 2) == u"/*") {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), at + 2);
            at = end < 0 ? s.size() : end + 2;
        } else {
            break;
        }
    }
    return at;
}

} // namespace

QStringList SplitStatements(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    qsizetype i = skipSpace(script, 0);
    qsizetype start = i;
    // Closes the statement that began at start. "SET TERM ^ ;" is cut at ';' and leaves "SET TERM
    // ^", which makes '^' the terminator; "SET TERM ; ^" is later cut at '^' and brings ';' back.
    auto finish = [&](qsizetype end) {
        const QString text = script.mid(start, end - start).trimmed();
        if (const auto m = setTerm.match(text); m.hasMatch())
            terminator = m.captured(1);
        else if (!text.isEmpty() && text.compare(u"COMMIT", Qt::CaseInsensitive) != 0 &&
                 text.compare(u"COMMIT WORK", Qt::CaseInsensitive) != 0)
            statements << text;
    };
    while (i < script.size()) {
        const QChar c = script[i];
        // Quoted text is jumped over whole, so a terminator inside it does not cut. A doubled
        // quote, as in 'a''b', reads as two quoted pieces side by side, which ends at the same
        // place.
        if (c == u'\'' || c == u'"') {
            const qsizetype close = script.indexOf(c, i + 1);
            i = close < 0 ? script.size() : close + 1;
        } else if (script.mid(i, 2) == u"--" || script.mid(i, 2) == u"/*") {
            // Only the position moves, not start: a comment inside a statement stays in its text,
            // but a terminator in it is not seen.
            i = skipSpace(script, i);
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            finish(i);
            i = skipSpace(script, i + terminator.size());
            start = i;
        } else {
            ++i;
        }
    }
    // The last statement may lack its terminator; after a closed one the rest is empty and adds
    // nothing.
    finish(script.size());
    return statements;
}

QString StepFolder() {
    return QStringLiteral(":/schema/steps");
}

// Sorting by name follows the step numbers only while they are zero-filled: 0002 comes before
// 0010, but 10 would come before 2.
QStringList Steps(const QString& folder) {
    QStringList steps;
    for (const QString& file :
         QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        steps << QFileInfo(file).completeBaseName();
    return steps;
}

QStringList AppliedSteps(db::Connection& conexao) {
    if (!hasVersionTable(conexao))
        return {};
    db::Query q(conexao);
    q.SetSQL(QStringLiteral("select PASSO from SCHEMA_VERSAO order by PASSO"));
    q.Open();
    QStringList applied;
    for (q.First(); !q.Eof(); q.Next())
        applied << q.FieldByName(QStringLiteral("PASSO")).AsString();
    return applied;
}

void Upgrade(db::Connection& conexao, const QString& folder) {
    if (!hasVersionTable(conexao))
        createVersionTable(conexao);
    const QStringList applied = AppliedSteps(conexao);
    for (const QString& step : Steps(folder)) {
        if (applied.contains(step))
            continue;
        for (const QString& statement : SplitStatements(stepScript(folder, step))) {
            try {
                conexao.ExecuteDirect(statement);
            } catch (const db::DatabaseError& e) {
                // The three texts go into one arg call, so a "%1" inside the message or the SQL is
                // not taken for a placeholder. The SQL code and state are passed on for callers
                // that test them.
                throw db::DatabaseError(QStringLiteral("Passo %1 do esquema: %2\n%3")
                                            .arg(step, e.message(), statement.left(200)),
                                        e.sqlCode(), e.sqlState());
            }
        }
        // Recorded only after the last statement, so a step that stopped midway starts again from
        // its first statement on the next run.
        db::Query record(conexao);
        record.SetSQL(QStringLiteral("insert into SCHEMA_VERSAO (PASSO) values (:PASSO)"));
        record.SetParam(QStringLiteral("PASSO"), step);
        record.ExecSQL();
    }
}

void OpenDatabase(db::Connection& conexao, const db::ConnectionParams& params) {
    // Only a local path can be checked for existence here; other databases go straight to Open.
    if (db::Connection::IsLocalPath(params.database) && !QFileInfo::exists(params.database)) {
        QDir().mkpath(QFileInfo(params.database).absolutePath());
        conexao.Create(params);
        try {
            Upgrade(conexao);
        } catch (const db::DatabaseError&) {
            // Without the drop, the next start would find the file and open it as an existing
            // database instead of creating it afresh.
            conexao.Drop();
            throw;
        }
        return;
    }
    conexao.Open(params);
    Upgrade(conexao);
}

QString DefaultDatabasePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(folder).filePath(QStringLiteral("Zududurovir/ZUDUDUROVIR.FDB"));
}

} // namespace zudu::schema
