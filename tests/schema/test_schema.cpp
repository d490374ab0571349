/*
 * Checks how a database gets its schema: the seed rows and key triggers of a new one, the creation
 * and reopening of a local file, step-by-step upgrades, and the splitting of scripts into
 * statements. SchemaTest cases use the connection from their fixture, while the others open their
 * own, mostly on files in temporary folders. AppliedSteps() is compared with Steps() or with the
 * names of step files written by the test. The tests that need a local or embedded database skip
 * themselves when a server is in use.
 */
#include "TestDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/ValorGenerator.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zudu;
using db::Query;
using zudu::test::DatabaseTest;

namespace {

// The query comes back already open, so a caller can count its records or read fields of the
// current row at once.
Query abre(db::Connection& c, const QString& sql) {
    Query q(c);
    q.SetSQL(sql);
    q.Open();
    return q;
}

// These are columns of USUARIO, read by name. The seeded administrator must have "S" in them and a
// user inserted without them "N", so a permission column left out of this list is checked by
// neither test.
const char* const kPermissoes[] = {"CADASTRO_PESSOA",
                                   "CADASTRO_EMPREENDIMENTO",
                                   "CADASTRO_CONTRATO",
                                   "CADASTRO_CANCEL_CONTRATO",
                                   "CADASTRO_RESERVA",
                                   "CADASTRO_BANCO",
                                   "CADASTRO_TABELA_CALCULO",
                                   "FINANCEIRO_CONTROLE_CHEQUE",
                                   "FINANCEIRO_PLANO_CONTA",
                                   "FINANCEIRO_GERAR_REAJUSTE",
                                   "FINANCEIRO_EXTRATO_IMOVEL",
                                   "FINANCEIRO_MOVIMENTO_CAIXA",
                                   "FINANCEIRO_PAINEL",
                                   "MOVIMENTO_RECEBIMENTO",
                                   "MOVIMENTO_CONTA_PAGAR_RECEBER",
                                   "MOVIMENTO_COMISSAO",
                                   "MOVIMENTO_COBRANCA",
                                   "RELATORIO_PREVISAO",
                                   "RELATORIO_GRAFICO",
                                   "RELATORIO_FINANCEIRO",
                                   "UTILITARIO_EMPRESA",
                                   "UTILITARIO_PARAMETRO_SISTEMA",
                                   "UTILITARIO_BACKUP",
                                   "UTILITARIO_USUARIO"};

} // namespace

class SchemaTest : public DatabaseTest {};

TEST_F(SchemaTest, NewDatabaseHoldsTheSeedRows) {
    Query imovel = abre(conexao, "select * from IMOVEL");
    ASSERT_EQ(imovel.RecordCount(), 1);
    EXPECT_EQ(imovel.FieldByName("CODIGO_IMOVEL").AsInteger(), 1);
    EXPECT_EQ(imovel.FieldByName("TIPO_IMOVEL").AsString(), "IMOBILIARIA");
    EXPECT_EQ(imovel.FieldByName("STATUS_IMOVEL").AsString(), "S");

    Query usuario = abre(conexao, "select * from USUARIO");
    ASSERT_EQ(usuario.RecordCount(), 1);
    EXPECT_EQ(usuario.FieldByName("SENHA").AsString(), ""); // asked for on the first log-on
    EXPECT_EQ(usuario.FieldByName("ADMINISTRADOR").AsString(), "S");
    EXPECT_EQ(usuario.FieldByName("ATIVO").AsString(), "S");
    for (const char* coluna : kPermissoes)
        EXPECT_EQ(usuario.FieldByName(coluna).AsString(), "S") << coluna;

    EXPECT_EQ(abre(conexao, "select * from DADOSEMPRESA").RecordCount(), 1);
    // The lists must match in order as well as in content, so a new database counts as fully
    // upgraded.
    EXPECT_EQ(schema::AppliedSteps(conexao), schema::Steps());
}

TEST_F(SchemaTest, KeyTriggersNumberZeroOrNullAndKeepASetKey) {
    struct Tabela {
        const char* nome;
        const char* chave;
        const char* generator;
        const char* colunas; // the other columns an insert needs
        const char* valores;
    };
    const Tabela tabelas[] = {
        {"DADOSEMPRESA", "CODEMP", "GEN_DADOSEMPRESA_ID", ", FANTASIA", ", 'X'"},
        {"USUARIO", "ID_USUARIO", "GEN_USUARIO_ID", "", ""},
        {"LOG_SISTEMA", "COD_LOG", "GEN_LOG_SISTEMA_ID", "", ""},
        {"IMOVEL", "CODIGO_IMOVEL", "GEN_IMOVEL_ID", "", ""},
    };
    for (const Tabela& t : tabelas) {
        SCOPED_TRACE(t.nome);
        // Reading the generator must not advance it, since the first insert below expects the very
        // next number.
        const int antes = db::ValorGenerator(t.generator, conexao);
        // The order of the keys matters, as the numbers add up. If the generator stood at 1, the
        // key 0 would become 2, null would become 3, and 5000 would stay.
        for (const QString chave : {"0", "null", "5000"}) {
            Query q(conexao);
            q.SetSQL(QString("insert into %1 (%2%3) values (%4%5) returning %2")
                         .arg(t.nome, t.chave, t.colunas, chave, t.valores));
            // The insert has a returning clause, so the final key can be read from the same query
            // after it runs.
            q.ExecSQL();
            const int esperado = chave == "5000" ? 5000 : antes + (chave == "0" ? 1 : 2);
            EXPECT_EQ(q.FieldByName(t.chave).AsInteger(), esperado) << chave.toStdString();
        }
        // Two numbers were drawn for three inserts: a key set by the caller leaves the generator
        // alone.
        EXPECT_EQ(db::ValorGenerator(t.generator, conexao), antes + 2);
    }
    // Defaults of a user inserted without them: active, no administrator, nothing allowed.
    Query usuario = abre(conexao, "select * from USUARIO where ID_USUARIO = 5000");
    EXPECT_EQ(usuario.FieldByName("ATIVO").AsString(), "S");
    EXPECT_EQ(usuario.FieldByName("ADMINISTRADOR").AsString(), "N");
    for (const char* coluna : kPermissoes)
        EXPECT_EQ(usuario.FieldByName(coluna).AsString(), "N") << coluna;
}

TEST_F(SchemaTest, ReceivableDevelopmentsHoldEachPairOnceAndFollowTheirUser) {
    Query q(conexao);
    q.SetSQL("insert into USUARIO_RECEB_IMOVEL (ID, ID_USUARIO, CODIGO_IMOVEL) values (0, 1, 1)");
    q.ExecSQL();
    // The same statement runs again with the same user and development, and must throw instead of
    // adding a second row.
    EXPECT_THROW(q.ExecSQL(), db::DatabaseError);
    // Removing the user must succeed although a row still refers to it, and that row must go too.
    q.SetSQL("delete from USUARIO where ID_USUARIO = 1");
    q.ExecSQL();
    EXPECT_EQ(abre(conexao, "select * from USUARIO_RECEB_IMOVEL").RecordCount(), 0);
}

TEST(Schema, OpenDatabaseCreatesAMissingFileAndReopensItUnchanged) {
    if (test::TestDatabase::usaServidor())
        GTEST_SKIP() << "creation of a local file";
    QTemporaryDir dir;
    db::ConnectionParams params;
    // Neither folder exists in the new temporary directory, so OpenDatabase() has to create the
    // path as well as the file.
    params.database = QDir(dir.path()).filePath("nova/pasta/ZUDU.FDB");
    {
        // The inner scope ends the first connection, so the second one finds just what was stored
        // in the file.
        db::Connection conexao;
        schema::OpenDatabase(conexao, params);
        EXPECT_TRUE(QFile::exists(params.database));
        EXPECT_EQ(schema::AppliedSteps(conexao), schema::Steps());
    }
    db::Connection conexao;
    schema::OpenDatabase(conexao, params);
    EXPECT_EQ(abre(conexao, "select * from USUARIO").RecordCount(), 1);
    // One row per step shows that reopening recorded no step twice, just as the single user shows
    // that the seed did not run again.
    EXPECT_EQ(abre(conexao, "select * from SCHEMA_VERSAO").RecordCount(), schema::Steps().size());
}

TEST(Schema, UpgradeAppliesTheMissingStepsInOrderOnce) {
    if (test::TestDatabase::usaServidor())
        GTEST_SKIP() << "local file";
    QTemporaryDir dir;
    const QDir passos(dir.filePath("passos"));
    QDir().mkpath(passos.path());
    // ASSERT_TRUE needs a function that returns void, as this lambda does. The file is closed, and
    // its text flushed, when f goes out of scope, before Upgrade() reads the folder.
    auto escreve = [&](const QString& nome, const QString& texto) {
        QFile f(passos.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    };
    db::ConnectionParams params;
    params.database = dir.filePath("ANTIGO.FDB");
    db::Connection conexao;
    // Create() runs none of the program's own steps: after the first upgrade, 0001_um is the whole
    // list.
    conexao.Create(params, false);

    escreve("0001_um.sql", "create table A (N integer);\ninsert into A values (1);");
    schema::Upgrade(conexao, passos.path());
    EXPECT_EQ(schema::AppliedSteps(conexao), QStringList({"0001_um"}));

    // A later version brings two steps; the one already applied does not run again.
    escreve("0010_tres.sql", "insert into A (N, M) values (3, 'tres');");
    // Written after 0010 but due before it: the insert in 0010 needs the column M that this step
    // adds. Running the steps in the order the files were written would fail.
    escreve("0002_dois.sql", "alter table A add M varchar(10);");
    schema::Upgrade(conexao, passos.path());
    // The repeated call must do nothing. A holds two rows afterwards, 1 and 3, where a second run
    // of 0010 would add a third.
    schema::Upgrade(conexao, passos.path());
    EXPECT_EQ(schema::AppliedSteps(conexao), QStringList({"0001_um", "0002_dois", "0010_tres"}));
    EXPECT_EQ(abre(conexao, "select * from A").RecordCount(), 2);

    // A failing step names itself and is not recorded; what ran before it stays.
    escreve("0011_ruim.sql", "insert into A values (4, 'quatro');\ninsert into NAO_HA values (1);");
    try {
        schema::Upgrade(conexao, passos.path());
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("0011_ruim")) << e.message().toStdString();
        EXPECT_EQ(e.sqlCode(), -204);
    }
    EXPECT_EQ(schema::AppliedSteps(conexao).size(), 3);
    // The rows are 1, 3 and 4: the first statement of the failed step stays although the step is
    // not among the three recorded.
    EXPECT_EQ(abre(conexao, "select * from A").RecordCount(), 3);
    conexao.Drop();
}

TEST(Schema, OpenDatabaseReportsAnUnreachableServer) {
    db::Connection conexao;
    db::ConnectionParams params;
    // A host and port stand before the path, so this names a server and not a local file to
    // create. The failed attempt must throw and leave the connection closed.
    params.database = "127.0.0.1/1:/nao/existe.fdb";
    EXPECT_THROW(schema::OpenDatabase(conexao, params), db::DatabaseError);
    EXPECT_FALSE(conexao.Connected());
}

TEST(Schema, ScriptsSplitIntoStatementsLikeIsql) {
    const QString script = "-- a comment; with a semicolon\n"
                           "create table T (A varchar(10) default ';');\n"
                           "/* block; comment */ insert into T values ('it''s; fine');\n"
                           "commit;\n"
                           "set term ^ ;\n"
                           "create trigger T_BI for T before insert as\n"
                           "begin\n  new.A = 'x';\nend^\n"
                           "set term ; ^\n"
                           "drop table T;";
    // Semicolons inside comments and quotes do not split, even after a doubled quote. Comments,
    // commit and the set term lines are left out. While the terminator is ^, the trigger keeps its
    // inner semicolon, and the last statement counts without a terminator.
    EXPECT_EQ(schema::SplitStatements(script),
              QStringList({"create table T (A varchar(10) default ';')",
                           "insert into T values ('it''s; fine')",
                           "create trigger T_BI for T before insert as\nbegin\n  new.A = 'x';\nend",
                           "drop table T"}));
}

// The embedded engine must work for any user, not only the first one that ran it on the machine.
TEST(EmbeddedEngine, WorksForAPlainUser) {
    if (test::TestDatabase::usaServidor())
        GTEST_SKIP() << "embedded only";
    // The variable tells the two runs apart. It is empty in the run started by hand, and the child
    // finds in it the folder prepared for it.
    const QString pastaFilho = qEnvironmentVariable("ZUDU_TEST_PLAIN_DIR");
    if (::getuid() == 0 && pastaFilho.isEmpty()) {
        // Root runs this same test again as the user nobody.
        QTemporaryDir dir;
        // A temporary directory is open to its owner alone, here root. The child runs as another
        // user and needs these rights to create its database inside.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::WriteOther |
                                              QFile::ExeOther);
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Otherwise the child would inherit a lock directory chosen for the parent, which it may
        // not be able to write to.
        ambiente.remove("FIREBIRD_LOCK");
        ambiente.insert("ZUDU_TEST_PLAIN_DIR", dir.path());
        // The child would otherwise keep root's home, so it gets a folder it can write to.
        ambiente.insert("HOME", dir.path());
        filho.setProcessEnvironment(ambiente);
        // Clearing the groups drops root's supplementary ones, which could still grant access. The
        // filter limits the child to this one test.
        filho.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                           QCoreApplication::applicationFilePath(),
                                           "--gtest_filter=EmbeddedEngine.WorksForAPlainUser"});
        ASSERT_TRUE(filho.waitForFinished(60000));
        // The test program exits with 0 when its tests pass, so a failure in the child fails here,
        // with its output as the message.
        EXPECT_EQ(filho.exitCode(), 0) << filho.readAll().toStdString();
        return;
    }
    QTemporaryDir local;
    // A plain user who starts the test directly has no prepared folder and uses a temporary one of
    // their own.
    const QString pasta = pastaFilho.isEmpty() ? local.path() : pastaFilho;
    db::ConnectionParams params;
    params.database = QDir(pasta).filePath("USUARIO_COMUM.FDB");
    db::Connection conexao;
    schema::OpenDatabase(conexao, params);
    // The seeded row shows that the engine not only started but also ran the schema steps for this
    // user.
    EXPECT_EQ(abre(conexao, "select * from IMOVEL").RecordCount(), 1);
    conexao.Drop();
}
