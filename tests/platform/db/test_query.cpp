#include "TestDatabase.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/ValorGenerator.h"

#include <gtest/gtest.h>

using namespace zudu::db;
using zudu::test::DatabaseTest;

namespace {

int contaLinhas(Connection& c, const QString& tabela) {
    Query q(c);
    q.SetSQL("select count(*) as N from " + tabela);
    q.Open();
    return q.FieldByName("N").AsInteger();
}

} // namespace

class QueryTest : public DatabaseTest {};

TEST_F(QueryTest, KeyIsNullGivesColumnsAndNoRow) {
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.FieldCount(), 26);
    EXPECT_GE(q.FindField("NOME_IMOVEL"), 0);
    EXPECT_EQ(q.Columns()[q.FindField("VALOR_IMOVEL")].decimals, 4);
    EXPECT_TRUE(q.FieldByName("NOME_IMOVEL").IsNull());

    q.Insert();
    q.FieldByName("CODIGO_IMOVEL").SetValue("0");
    q.FieldByName("NOME_IMOVEL").SetValue("JARDIM");
    q.Post();
    q.ApplyUpdates();
    EXPECT_EQ(q.FieldByName("CODIGO_IMOVEL").AsInteger(), 2);
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 2);
}
