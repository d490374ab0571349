/*
 * Checks the adapter that lets a report read its rows from an open query. One test prints log rows
 * through a report template to PDF and looks for their text there; the other checks hidden columns
 * and value conversion. The query is opened before the adapter is built on it.
 */
#include "FrameTest.h"
#include "PdfText.h"
#include "frame/DatasetConsulta.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

using namespace zudu;

namespace {

class DatasetConsultaTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        dados.NomeComputador = "CAIXA-01";
    }
};

TEST_F(DatasetConsultaTest, PrintsTheSystemLogFromItsRows) {
    dados.LogAcoes_Add("CLIENTE", 42, "Alterou o Cliente -> JOÃO D'ÁVILA", "1", "A");
    dados.LogAcoes_Add("RECEBIMENTO", 7, "Recebeu a parcela -> 7", "1", "B");
    db::Query logs(dados.Conexao);
    // The left join keeps a log row whose user no longer exists; an inner join would drop it from
    // the report.
    logs.SetSQL("select L.*, U.NOME from LOG_SISTEMA L left join USUARIO U on "
                "U.ID_USUARIO = L.USUARIO order by L.COD_LOG");
    logs.Open();
    DatasetConsulta dataset(logs);
    EXPECT_EQ(dataset.rowCount(), 2);
    EXPECT_GE(dataset.columnIndex("ESTACAO"), 0);

    report::Report relatorio;
    ASSERT_TRUE(relatorio.load(ZUDU_SOURCE_DIR "/templates", "rellogusuario.FR3"))
        << relatorio.errorString().toStdString();
    relatorio.setDataset("DB_Logs", &dataset);
    const QString pdf = banco.pasta() + "/saida/log.pdf";
    ASSERT_TRUE(relatorio.exportPdf(pdf)) << relatorio.errorString().toStdString();
    const QString texto = test::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Alterou o Cliente -> JOÃO D'ÁVILA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("RECEBIMENTO"));
    EXPECT_TRUE(texto.contains("ADMINISTRADOR"));
}

TEST_F(DatasetConsultaTest, LeavesOutHiddenColumnsAndKeepsTypes) {
    db::Query empresa(dados.Conexao);
    empresa.SetSQL("select * from DADOSEMPRESA");
    empresa.Open();
    // One name is given in lower case to show that hiding ignores case. Both must go, which the
    // column count below confirms.
    DatasetConsulta dataset(empresa, {"EMAIL_SENHA", "chave_busca_cep"});
    EXPECT_EQ(dataset.columnIndex("EMAIL_SENHA"), -1);
    EXPECT_EQ(dataset.columnIndex("CHAVE_BUSCA_CEP"), -1);
    EXPECT_GE(dataset.columnIndex("RAZAO"), 0);
    EXPECT_EQ(dataset.columnCount(), empresa.FieldCount() - 2);

    EXPECT_TRUE(DatasetConsulta::Converte(db::Value::decimal(12345, 2)).is<db::Currency>());
    // The decimal 12345 with scale 2 is 123.45. Currency counts in ten-thousandths, so its raw
    // value is 123.45 x 10000 = 1234500.
    EXPECT_EQ(DatasetConsulta::Converte(db::Value::decimal(12345, 2)).as<db::Currency>().raw(),
              1234500);
    EXPECT_TRUE(DatasetConsulta::Converte(db::Value()).isNull());
}

} // namespace
