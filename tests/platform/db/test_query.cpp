/*
 * Exercises Query against a real Firebird database: binding, typed reads, cached edits, errors,
 * navigation, and filters and sorts in memory. A query takes its SQL, then its parameters, then
 * Open or ExecSQL; edited rows stay pending in memory until ApplyUpdates writes them. Selecting
 * where CODIGO_IMOVEL is null gives the columns without a row, which serves as an empty buffer for
 * inserts. The test database starts with one IMOVEL row, key 1, which the expected row counts
 * include.
 */
#include "TestDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/ValorGenerator.h"

#include <gtest/gtest.h>
#include <limits>

using namespace zudu::db;
using zudu::test::contaLinhas;
using zudu::test::DatabaseTest;

namespace {

// Inserts a development with key 0 through cached edits; returns the key the row learnt.
int incluiImovel(Connection& c, const QString& nome, Currency valor = {}) {
    Query q(c);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    q.Insert();
    // Zero means no key yet: the stored row gets the next value of the generator.
    q.FieldByName("CODIGO_IMOVEL").SetValue(0);
    q.FieldByName("NOME_IMOVEL").SetValue(nome);
    q.FieldByName("VALOR_IMOVEL").SetValue(valor);
    q.Post();
    q.ApplyUpdates();
    // Meaningful only after ApplyUpdates; until then the field still holds 0.
    return q.FieldByName("CODIGO_IMOVEL").AsInteger();
}

// Uses a query of its own, so it sees what is stored and not the caller's pending edits. A missing
// key gives an empty string, because reading a field with no row yields null.
QString nomeDoImovel(Connection& c, int codigo) {
    Query q(c);
    q.SetSQL("select NOME_IMOVEL from IMOVEL where CODIGO_IMOVEL = :P0");
    q.SetParam("P0", codigo);
    q.Open();
    return q.FieldByName("NOME_IMOVEL").AsString();
}

} // namespace

class QueryTest : public DatabaseTest {};

TEST_F(QueryTest, KeyIsNullGivesColumnsAndNoRow) {
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_TRUE(q.Eof());
    // The select takes every column, so adding one to the table changes this number.
    EXPECT_EQ(q.FieldCount(), 26);
    // Field names match in any case. The assertion guards the use of the result as an index below.
    ASSERT_GE(q.FindField("valor_imovel"), 0);
    EXPECT_EQ(q.Columns()[q.FindField("VALOR_IMOVEL")].decimals, 4);
    EXPECT_EQ(q.Columns()[q.FindField("VALOR_IMOVEL")].type, ColumnType::Decimal);
    // Without a current row a known field reads as null, while an unknown name throws.
    EXPECT_TRUE(q.FieldByName("NOME_IMOVEL").IsNull());
    EXPECT_THROW(q.FieldByName("NAO_EXISTE"), DatabaseError);
}

TEST_F(QueryTest, MoneyRoundTripsExactly) {
    // The largest raw value has more digits than a double can hold, so a conversion through
    // floating point anywhere on the way would show up as a difference.
    const Currency largest = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    for (const Currency valor : {Currency::fromRaw(987654321012345), Currency::fromRaw(-1),
                                 Currency(), largest, -largest}) {
        SCOPED_TRACE(valor.toDecimalString().toStdString());
        // Cached insert, then found again by a parameter of the same value.
        const int codigo = incluiImovel(conexao, "VALOR", valor);
        Query q(conexao);
        // The equality in the database only finds the row if the parameter arrives exact; one raw
        // unit off gives no record.
        q.SetSQL("select * from IMOVEL where VALOR_IMOVEL = :P0 and CODIGO_IMOVEL = :P1");
        q.SetParam("P0", valor);
        q.SetParam("P1", codigo);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName("VALOR_IMOVEL").AsCurrency(), valor);
        EXPECT_EQ(q.FieldByName("VALOR_IMOVEL").AsString(), valor.toDecimalString());

        // Cached edit writes the value back, and a plain UPDATE with a parameter does too.
        q.Edit();
        q.FieldByName("AREA_TOTAL_IMOVEL").SetValue(valor);
        // No Post is needed first: ApplyUpdates also takes the row that is still being edited.
        q.ApplyUpdates();
        Query u(conexao);
        u.SetSQL("update IMOVEL set COMISSAO_PARCELA =:P0 where CODIGO_IMOVEL =:P1");
        u.SetParam("P0", valor);
        u.SetParam("P1", codigo);
        // ExecSQL returns the number of rows affected.
        EXPECT_EQ(u.ExecSQL(), 1);

        Query r(conexao);
        r.SetSQL(
            "select AREA_TOTAL_IMOVEL, COMISSAO_PARCELA from IMOVEL where CODIGO_IMOVEL = :P0");
        r.SetParam("P0", codigo);
        r.Open();
        EXPECT_EQ(r.FieldByName("AREA_TOTAL_IMOVEL").AsCurrency(), valor);
        EXPECT_EQ(r.FieldByName("COMISSAO_PARCELA").AsCurrency(), valor);
    }
}

TEST_F(QueryTest, ValuesBindAndReadByType) {
    const QDate dia(2024, 2, 29);
    const QTime hora(23, 59, 58, 125);
    Query q(conexao);
    // The casts give each marker a definite type, which a bare marker in a select list does not
    // have.
    q.SetSQL(
        "select cast(:I as integer) as I, cast(:G as bigint) as G, cast(:D as double precision) as "
        "D,"
        " cast(:N as numeric(18,2)) as N, cast(:T as varchar(20)) as T, cast(:DT as date) as DT,"
        " cast(:H as time) as H, cast(:TS as timestamp) as TS, cast(:NULO as integer) as NULO,"
        " cast(:TXT as integer) as TXT from RDB$DATABASE");
    q.SetParam("I", -7);
    // Too large for 32 bits, so it must be bound and read as a 64-bit value.
    q.SetParam("G", 9000000000LL);
    q.SetParam("D", 0.1);
    q.SetParam("N", Currency::fromRaw(12345)); // 1.2345 rounds half-to-even at 2 decimals
    q.SetParam("T", "Ação");
    q.SetParam("DT", dia);
    q.SetParam("H", hora);
    q.SetParam("TS", QDateTime(dia, hora));
    q.SetParam("NULO", Value::null());
    // Text bound to an integer is converted, with the blanks around it ignored.
    q.SetParam("TXT", " 42 ");
    q.Open();
    EXPECT_EQ(q.FieldByName("I").AsInteger(), -7);
    EXPECT_EQ(q.FieldByName("G").AsLargeInt(), 9000000000LL);
    EXPECT_DOUBLE_EQ(q.FieldByName("D").AsFloat(), 0.1);
    EXPECT_EQ(q.FieldByName("N").AsCurrency(), Currency::fromRaw(12300));
    EXPECT_EQ(q.FieldByName("T").AsString(), QString("Ação"));
    EXPECT_EQ(q.FieldByName("DT").AsDate(), dia);
    EXPECT_EQ(q.FieldByName("DT").AsString(), "29/02/2024");
    EXPECT_EQ(q.FieldByName("H").AsTime(), hora);
    EXPECT_EQ(q.FieldByName("TS").AsDateTime(), QDateTime(dia, hora));
    EXPECT_TRUE(q.FieldByName("NULO").IsNull());
    // Null reads as 0, so only IsNull tells it from a real zero.
    EXPECT_EQ(q.FieldByName("NULO").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("TXT").AsInteger(), 42);
    // Setting a parameter that the SQL does not contain is an error and is not ignored.
    EXPECT_THROW(q.SetParam("P9", 1), DatabaseError);
}

TEST_F(QueryTest, Utf8TextRoundTripsThroughColumnsParamsAndBlobs) {
    const QString texto = QString::fromUtf8("Ação José ÇÃO");
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    q.Append();
    q.FieldByName("NOME_IMOVEL").SetValue(texto);
    // The 40000 letters take 80000 bytes in UTF-8, more than one blob segment can carry, so the
    // text must be written and read in several pieces.
    q.FieldByName("OBS_IMOVEL").SetValue(texto + "\n" + QString(40000, u'ç'));
    q.ApplyUpdates();

    Query r(conexao);
    r.SetSQL("select NOME_IMOVEL, OBS_IMOVEL, char_length(NOME_IMOVEL) as TAMANHO from IMOVEL"
             " where NOME_IMOVEL = :NOME");
    r.SetParam("NOME", texto);
    r.Open();
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("NOME_IMOVEL").AsString(), texto);
    // Counts characters, not bytes: the same text takes 18 bytes in UTF-8, so 13 shows that the
    // server knows the encoding.
    EXPECT_EQ(r.FieldByName("TAMANHO").AsInteger(), 13);
    EXPECT_EQ(r.FieldByName("OBS_IMOVEL").AsString(), texto + "\n" + QString(40000, u'ç'));
}

TEST_F(QueryTest, NamedParamsWorkInEveryFormAndNotInsideLiterals) {
    Query q(conexao);
    q.SetSQL("select ':P0' as LITERAL, cast(:P0 as integer) + 1 as SOMA from RDB$DATABASE"
             " where 1 =:P0 and 'x' = :Letra");
    q.SetParam("P0", 1);
    // A leading colon and any letter case are accepted when a parameter is set.
    q.SetParam(":LETRA", "x");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("LITERAL").AsString(), ":P0");
    EXPECT_EQ(q.FieldByName("SOMA").AsInteger(), 2);
    // P0 stands twice in the SQL outside the literal but is listed once here, and one SetParam
    // fills both places. toPositional, by contrast, lists a name for each marker.
    EXPECT_EQ(q.ParamNames(), QStringList({"P0", "LETRA"}));
}

TEST_F(QueryTest, EachInsertLearnsItsOwnKeyAlsoWhenAnotherStationInserts) {
    const int primeiro = incluiImovel(conexao, "PRIMEIRO");
    const int segundo = incluiImovel(conexao, "SEGUNDO");
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(nomeDoImovel(conexao, primeiro), "PRIMEIRO");
    EXPECT_EQ(nomeDoImovel(conexao, segundo), "SEGUNDO");

    // Two pending inserts applied together each get their own key.
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    for (const char* nome : {"A", "B"}) {
        q.Append();
        // Both pending rows hold key 0 at the same time; this is no conflict, because the real
        // keys are given when the rows are stored.
        q.FieldByName("CODIGO_IMOVEL").SetValue(0);
        q.FieldByName("NOME_IMOVEL").SetValue(nome);
        q.Post();
    }
    // Another workstation inserts in between: the rows still know their own keys.
    auto outra = banco.outraConexao();
    // Runs between Post and ApplyUpdates, so the other connection takes a key while these two rows
    // still have none.
    const int daOutra = incluiImovel(*outra, "OUTRA");
    q.ApplyUpdates();
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_NE(q.FieldByName("CODIGO_IMOVEL").AsInteger(), daOutra);
        // Looks each learnt key up in the database and compares names, which would catch two rows
        // that had swapped keys.
        EXPECT_EQ(nomeDoImovel(conexao, q.FieldByName("CODIGO_IMOVEL").AsInteger()),
                  q.FieldByName("NOME_IMOVEL").AsString());
    }

    // INSERT ... RETURNING through ExecSQL.
    Query r(conexao);
    r.SetSQL("insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (0, :NOME) returning "
             "CODIGO_IMOVEL");
    r.SetParam("NOME", "RETORNO");
    // The row given by the returning clause can be read through FieldByName afterwards, without an
    // Open.
    EXPECT_EQ(r.ExecSQL(), 1);
    EXPECT_EQ(nomeDoImovel(conexao, r.FieldByName("CODIGO_IMOVEL").AsInteger()), "RETORNO");
}

TEST_F(QueryTest, ValorGeneratorReadsWithoutAdvancing) {
    const int antes = ValorGenerator("GEN_IMOVEL_ID", conexao);
    EXPECT_EQ(ValorGenerator("GEN_IMOVEL_ID", conexao), antes);
    const int codigo = incluiImovel(conexao, "NOVO");
    // The insert draws the next value, so the key is one above the value read before; the two
    // reads in between used none up.
    EXPECT_EQ(codigo, antes + 1);
    EXPECT_EQ(ValorGenerator("GEN_IMOVEL_ID", conexao), codigo);
    EXPECT_EQ(ValorGenerator("GEN_IMOVEL_ID", conexao), codigo);
    EXPECT_THROW(ValorGenerator("GEN_NAO_EXISTE", conexao), DatabaseError);
    // A name that is not a plain identifier ends in the same exception as an unknown one.
    EXPECT_THROW(ValorGenerator("GEN_IMOVEL_ID,1) from RDB$DATABASE --", conexao), DatabaseError);
}

TEST_F(QueryTest, ServerErrorSurfacesWithItsTextAndCode) {
    Query q(conexao);
    q.SetSQL("select * from TABELA_QUE_NAO_EXISTE");
    // Caught by hand because the text and codes of the exception are checked, not only its type.
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Table unknown")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("TABELA_QUE_NAO_EXISTE"));
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(e.sqlState(), "42S02");
    }
    // A failed Open leaves the query inactive and without columns, ready to take new SQL as below.
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.FieldCount(), 0);
    // Key 1 already belongs to the row the database starts with.
    q.SetSQL("insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (1, 'REPETIDO')");
    try {
        q.ExecSQL();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("PRIMARY or UNIQUE KEY")) << e.message().toStdString();
        EXPECT_EQ(e.sqlCode(), -803);
    }
}

TEST_F(QueryTest, CachedEditsReachTheDatabaseOnlyOnApply) {
    const int codigo = incluiImovel(conexao, "ORIGINAL", Currency::fromInt(10));
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL = :P0");
    q.SetParam("P0", codigo);
    q.Open();
    q.Edit();
    q.FieldByName("NOME_IMOVEL").SetValue("ALTERADO");
    q.Post();
    q.Append();
    q.FieldByName("NOME_IMOVEL").SetValue("INCLUIDO");
    q.Post();
    EXPECT_TRUE(q.UpdatesPending());
    // The name is read by a separate query on the same connection, so this shows that Post has
    // sent nothing to the server.
    EXPECT_EQ(nomeDoImovel(conexao, codigo), "ORIGINAL");
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 2);

    q.ApplyUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.FieldByName("STATUS_IMOVEL").AsString(), "S"); // the stored row came back
    // This row was appended without a key, and an unset key is generated just as 0 is.
    EXPECT_GT(q.FieldByName("CODIGO_IMOVEL").AsInteger(), codigo);
    EXPECT_EQ(nomeDoImovel(conexao, codigo), "ALTERADO");
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 3);
    // The update wrote only the assigned field: the value is untouched.
    Query v(conexao);
    v.SetSQL("select VALOR_IMOVEL, STATUS_IMOVEL from IMOVEL where NOME_IMOVEL = 'INCLUIDO' or "
             "CODIGO_IMOVEL = :P0 order by CODIGO_IMOVEL");
    v.SetParam("P0", codigo);
    v.Open();
    // Ordered by key, the edited row comes first. Its value is still the 10 it was created with.
    EXPECT_EQ(v.FieldByName("VALOR_IMOVEL").AsCurrency(), Currency::fromInt(10));
    v.Next();
    EXPECT_EQ(v.FieldByName("STATUS_IMOVEL").AsString(), "S"); // default applies to an insert

    q.First();
    q.Delete();
    // A delete is cached too: the count stays at 3 until ApplyUpdates and then falls to 2.
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 3);
    q.ApplyUpdates();
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 2);
    EXPECT_EQ(nomeDoImovel(conexao, codigo), "");
}

TEST_F(QueryTest, CancelAndCancelUpdatesRestoreTheRows) {
    Query q(conexao);
    q.SetSQL("select * from IMOVEL");
    q.Open();
    q.Edit();
    q.FieldByName("NOME_IMOVEL").SetValue("MUDOU");
    // Cancel drops only the edit in progress. CancelUpdates below goes further and also undoes
    // posted changes, removing the appended row.
    q.Cancel();
    EXPECT_EQ(q.FieldByName("NOME_IMOVEL").AsString(), "IMOBILIARIA");
    q.Edit();
    q.FieldByName("NOME_IMOVEL").SetValue("MUDOU");
    q.Post();
    q.Append();
    q.FieldByName("NOME_IMOVEL").SetValue("NOVO");
    q.Post();
    q.CancelUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NOME_IMOVEL").AsString(), "IMOBILIARIA");
    // A field accepts a value only between Insert, Append or Edit and the end of that edit.
    EXPECT_THROW(q.FieldByName("NOME_IMOVEL").SetValue("FORA DE EDICAO"), DatabaseError);
}

TEST_F(QueryTest, FailedApplyWritesNothingAndKeepsThePendingRows) {
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    q.Append();
    q.FieldByName("NOME_IMOVEL").SetValue("BOM");
    // Append posts the row that was still being edited, so both rows are pending.
    q.Append();
    q.FieldByName("CODIGO_IMOVEL").SetValue(1); // the agency's key: refused
    q.FieldByName("NOME_IMOVEL").SetValue("REPETIDO");
    EXPECT_THROW(q.ApplyUpdates(), DatabaseError);
    // BOM was valid on its own, but the refused second row takes it back as well: the pending rows
    // are applied all or none.
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 1);
    EXPECT_TRUE(q.UpdatesPending());
    // The refused row is still pending and can be corrected. With key 0 it gets a generated one,
    // and both rows are stored: 1 + 2 = 3.
    q.Last();
    q.Edit();
    q.FieldByName("CODIGO_IMOVEL").SetValue(0);
    q.ApplyUpdates();
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 3);
}

TEST_F(QueryTest, CachedEditsNeedOneTableWithItsKey) {
    Query q(conexao);
    // The rows come from two tables, so there is no single table to write to. Opening and editing
    // still work; the error comes from ApplyUpdates.
    q.SetSQL("select I.NOME_IMOVEL, U.NOME from IMOVEL I, USUARIO U");
    q.Open();
    q.Edit();
    q.FieldByName("NOME").SetValue("X");
    EXPECT_THROW(q.ApplyUpdates(), DatabaseError);
    // One table this time, but without its key column, so the stored row to update cannot be
    // identified.
    q.SetSQL("select NOME_IMOVEL from IMOVEL");
    q.Open();
    q.Edit();
    q.FieldByName("NOME_IMOVEL").SetValue("X");
    EXPECT_THROW(q.ApplyUpdates(), DatabaseError);
}

TEST_F(QueryTest, NavigatesForwardBackwardAndAtRandom) {
    Query q(conexao);
    // A system table has rows in any Firebird database, so the test does not depend on inserted
    // data.
    q.SetSQL("select first 3 RDB$RELATION_ID as N from RDB$RELATIONS order by 1");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    std::vector<int> seen;
    for (q.First(); !q.Eof(); q.Next())
        seen.push_back(q.FieldByName("N").AsInteger());
    ASSERT_EQ(seen.size(), 3u);
    // Positions count from zero. Running past the end sets Eof but stays on the last row, so Prior
    // then goes to row 1.
    EXPECT_EQ(q.RecNo(), 2);
    q.Prior();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), seen[1]);
    q.SetRecNo(0);
    EXPECT_EQ(q.FieldByName("N").AsInteger(), seen[0]);
    EXPECT_EQ(q.RecordAt(2).FieldByName("N").AsInteger(), seen[2]);
    q.Last();
    // Last sets Eof at once, although the last row can still be read.
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.FieldByName("N").AsInteger(), seen[2]);
    EXPECT_TRUE(q.Locate("N", seen[1]));
    EXPECT_EQ(q.RecNo(), 1);
    // A search that finds nothing returns false and leaves the position where it was.
    EXPECT_FALSE(q.Locate("N", -1));
    EXPECT_EQ(q.RecNo(), 1);
}

TEST_F(QueryTest, FiltersAndSortsInMemoryStably) {
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    struct Linha {
        const char* nome;
        const char* cidade;
        int valor;
    };
    // These rows are posted but not applied, so the sorts and filters below work on pending rows
    // in memory. Values and cities repeat to create ties.
    const Linha linhas[] = {{"Ótimo", "B", 3}, {"alfa", "A", 1}, {"Beta", "A", 3},
                            {"ágora", "B", 1}, {"Zeta", "A", 3}, {"gama", "C", 2}};
    for (const Linha& l : linhas) {
        q.Append();
        q.FieldByName("NOME_IMOVEL").SetValue(QString::fromUtf8(l.nome));
        q.FieldByName("CIDADE_IMOVEL").SetValue(l.cidade);
        q.FieldByName("VALOR_IMOVEL").SetValue(Currency::fromInt(l.valor));
        q.Post();
    }
    // Walks the rows as currently filtered and sorted, and leaves the query on the last one.
    auto nomes = [&] {
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("NOME_IMOVEL").AsString();
        return out;
    };
    q.SortBy({{"NOME_IMOVEL"}});
    // Accents and case do not separate the letters: ágora sorts before alfa by its second letter,
    // and Ótimo falls between gama and Zeta.
    EXPECT_EQ(nomes(), QStringList({"ágora", "alfa", "Beta", "gama", "Ótimo", "Zeta"}));
    // Value descending, then city; equal pairs keep their order (Beta before Zeta).
    q.SortBy({{"VALOR_IMOVEL", true}, {"CIDADE_IMOVEL"}});
    // The rows with value 3 come first, city A before B, then gama with 2, then the rows with 1.
    // The true in the first sort key makes it descending.
    EXPECT_EQ(nomes(), QStringList({"Beta", "Zeta", "Ótimo", "gama", "alfa", "ágora"}));
    q.SetFilter([](const Record& r) { return r.FieldByName("CIDADE_IMOVEL").AsString() == "A"; });
    // The filter removes rows without disturbing the sort.
    EXPECT_EQ(nomes(), QStringList({"Beta", "Zeta", "alfa"}));
    q.ClearFilter();
    q.ClearSort();
    EXPECT_EQ(q.RecordCount(), 6);
    // Clearing the sort restores the order of insertion, with the query on the first row.
    EXPECT_EQ(q.FieldByName("NOME_IMOVEL").AsString(), "Ótimo");
}
