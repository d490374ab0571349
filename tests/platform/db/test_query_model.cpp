#include "TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"

#include <gtest/gtest.h>

using namespace zudu::db;
using zudu::test::DatabaseTest;

class QueryModelTest : public DatabaseTest {};

TEST_F(QueryModelTest, ShowsTheVisibleRowsWithTheirDisplayText) {
    Query q(conexao);
    q.SetSQL("select * from IMOVEL where CODIGO_IMOVEL is null");
    q.Open();
    for (int i : {2, 1}) {
        q.Append();
        q.FieldByName("NOME_IMOVEL").SetValue(QString("LOTE %1").arg(i));
        q.FieldByName("VALOR_IMOVEL").SetValue(Currency::fromRaw(12345678905 * i));
        q.FieldByName("DATA_CAD_IMOVEL").SetValue(QDate(2024, 1, i));
        q.Post();
    }
    QueryModel model(q);
    model.SetColumns({{"NOME_IMOVEL", "Nome", {}, Qt::AlignLeft},
                      {"VALOR_IMOVEL", "Valor", {}, Qt::AlignRight},
                      {"DATA_CAD_IMOVEL", "Cadastro", {}, Qt::AlignCenter}});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Valor");
    EXPECT_EQ(model.index(0, 0).data().toString(), "LOTE 2");
    EXPECT_EQ(model.index(0, 1).data().toString(), "2.469.135,78");
    EXPECT_EQ(model.index(1, 1).data().toString(), "1.234.567,89"); // 1234567.8905 half-to-even
    EXPECT_EQ(model.index(0, 2).data().toString(), "02/01/2024");

    model.sort(0);
    EXPECT_EQ(model.index(0, 0).data().toString(), "LOTE 1");
    q.SetFilter(
        [](const Record& r) { return r.FieldByName("NOME_IMOVEL").AsString().endsWith('2'); });
    model.Reload();
    EXPECT_EQ(model.rowCount(), 1);
}
