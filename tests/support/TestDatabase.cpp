/*
 * Gives each test its own Firebird database with the full schema, either by copying a cached
 * template file or by creating one on a server. The environment decides the path, and the
 * constructor and destructor ask the same question, so it must not change while an object lives.
 * Template names follow the schema content, so a changed schema step leads to a new template.
 */
#include "TestDatabase.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QResource>
#include <atomic>
#include <unistd.h>

namespace zudu::test {
namespace {

QString templatePath() {
    // Names and contents are hashed in step order, so an edit, a rename or a reordering changes
    // the file name. The user id keeps users from sharing a file.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& step : schema::Steps()) {
        hash.addData(step.toUtf8());
        QFile file(QDir(schema::StepFolder()).filePath(step + QStringLiteral(".sql")));
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return QDir::temp().filePath(QStringLiteral("zudu-teste-%1-%2.fdb")
                                     .arg(::getuid())
                                     .arg(QString::fromLatin1(hash.result().toHex().left(16))));
}

// Builds the template once; parallel processes may race, the rename keeps one whole file.
QString ensureTemplate() {
    const QString path = templatePath();
    if (QFile::exists(path))
        return path;
    // The process id keeps parallel builders apart; the remove clears a leftover from an earlier
    // process with the same id.
    const QString building = path + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(building);
    {
        // The inner scope closes and destroys the connection before the file is renamed.
        db::Connection conexao;
        db::ConnectionParams params;
        params.database = building;
        conexao.Create(params, /*forcedWrites=*/false);
        schema::Upgrade(conexao);
        conexao.Close();
    }
    // QFile::rename does not overwrite, so the process that finishes second fails here and
    // discards its own copy.
    if (!QFile::rename(building, path))
        QFile::remove(building);
    return path;
}

QString env(const char* name, const QString& fallback = {}) {
    // A variable set to an empty text counts as unset.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

bool TestDatabase::usaServidor() {
    return !qEnvironmentVariableIsEmpty("ZUDU_TEST_SERVER");
}

TestDatabase::TestDatabase() {
    if (usaServidor()) {
        // Process id plus counter keeps names distinct both across processes and within one.
        static std::atomic<int> counter{0};
        params_.database = env("ZUDU_TEST_SERVER") +
                           QStringLiteral("/zudu_teste_%1_%2.fdb").arg(::getpid()).arg(++counter);
        params_.user = env("ZUDU_TEST_USER", QStringLiteral("SYSDBA"));
        params_.password = env("ZUDU_TEST_PASSWORD");
        conexao_.Create(params_, /*forcedWrites=*/false);
        schema::Upgrade(conexao_);
        return;
    }
    params_.database = QDir(dir_.path()).filePath(QStringLiteral("TESTE.FDB"));
    if (!QFile::copy(ensureTemplate(), params_.database))
        throw db::DatabaseError(QStringLiteral("Cópia do banco de teste falhou"));
    // QFile::copy carries the template's permissions over, so the copy is made writable
    // explicitly.
    QFile::setPermissions(params_.database, QFile::ReadOwner | QFile::WriteOwner);
    conexao_.Open(params_);
}

TestDatabase::~TestDatabase() {
    // A destructor is noexcept by default, so an escaping DatabaseError would end the whole test
    // process.
    try {
        if (usaServidor())
            conexao_.Drop();
        else
            conexao_.Close();
    } catch (const db::DatabaseError&) {
    }
}

int contaLinhas(db::Connection& conexao, const QString& tabela) {
    db::Query q(conexao);
    // The alias gives FieldByName a name to find. A count returns one row even for an empty table,
    // so no end check is needed.
    q.SetSQL(QStringLiteral("select count(*) as N from ") + tabela);
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger();
}

// The caller owns the connection and should release it before this object is destroyed, since
// Firebird won't drop a database that others are attached to.
std::unique_ptr<db::Connection> TestDatabase::outraConexao() const {
    auto outra = std::make_unique<db::Connection>();
    outra->Open(params_);
    return outra;
}

} // namespace zudu::test
