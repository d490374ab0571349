/*
 * Runs whole templates through Report, from load and setDataset to prepare, PDF export or
 * printing, and checks either the prepared items (text and position in millimetres) or the text
 * read back from the PDF. ReportTest loads a grouped sales listing from the fixtures folder with a
 * fixed dataset. The plain Report tests write their own templates to a temporary folder, for
 * faults and for detail rows, pictures, barcodes and charts. Items are found by their template
 * name through itemNamed and itemsNamed.
 */
#include "PdfText.h"
#include "QStringPrinter.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zudu::report;
using zudu::db::Currency;
using zudu::test::pdfText;

namespace {

// ZUDU_FIXTURES_DIR must be defined by the build as a string literal, since it is joined to
// "/report" at compile time.
const QString kFixtures = QStringLiteral(ZUDU_FIXTURES_DIR "/report");

struct Sale {
    const char* development;
    const char* block;
    int lot;
    const char* client;
    std::int64_t cents;
};

// Two developments; the second has 50 lots so the listing runs onto a second page.
MemoryDataset salesFixture() {
    // The column order matters: the rows below are filled by position, and the subtotal check
    // reads VALOR as column 4.
    MemoryDataset ds({"EMPREENDIMENTO", "QUADRA", "LOTE", "CLIENTE", "VALOR"});
    // In cents, block A adds up to 3.500,50 and block B to 2.500,01, together 6.000,51. The
    // one-cent sale shows any rounding in the totals.
    const Sale first[] = {{"RESIDENCIAL AURORA", "A", 1, "ANA D'ÁVILA", 150050},
                          {"RESIDENCIAL AURORA", "A", 2, "BRUNO [SOUZA]", 99999},
                          {"RESIDENCIAL AURORA", "A", 3, "CARLA", 100001},
                          {"RESIDENCIAL AURORA", "B", 1, "DANIEL", 250000},
                          {"RESIDENCIAL AURORA", "B", 2, "ELISA", 1}};
    for (const Sale& s : first)
        ds.addRow({s.development, s.block, s.lot, QString::fromUtf8(s.client),
                   Currency::fromScaled(s.cents, 2)});
    // The 50 lots cost 100,01 to 100,50, which makes 5.000,00 plus 12,75 for the development.
    for (int lot = 1; lot <= 50; ++lot)
        ds.addRow({"JARDIM DAS FLORES", "C", lot, QStringLiteral("CLIENTE %1").arg(lot),
                   Currency::fromScaled(10000 + lot, 2)});
    return ds;
}

// Returns the nth item with this name, counting from 0, or null when there are fewer. The pointer
// leads into the page's own list, so it is valid only while that page stays unchanged.
const PreparedItem* itemNamed(const PreparedPage& page, const QString& name, int nth = 0) {
    for (const PreparedItem& item : page.items)
        if (item.objectName == name && nth-- == 0)
            return &item;
    return nullptr;
}

// Collects matches page by page, in the order in which the items were placed. The pointers lead
// into the report and must not outlive its pages.
std::vector<const PreparedItem*> itemsNamed(const PreparedReport& r, const QString& name) {
    std::vector<const PreparedItem*> found;
    for (const PreparedPage& page : r.pages)
        for (const PreparedItem& item : page.items)
            if (item.objectName == name)
                found.push_back(&item);
    return found;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(report.load(kFixtures, "VENDAS_AGRUPADAS.FR3"))
            << report.errorString().toStdString();
        report.setDataset("VENDAS", &sales);
        // A fixed print time keeps the output the same on every run.
        report.setPrintTime(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    }

    // Declared before report and therefore destroyed after it, since the report has been given the
    // address of this dataset.
    MemoryDataset sales = salesFixture();
    Report report;
};

} // namespace

TEST_F(ReportTest, GroupsSumsAndPageTotalsLandWhereTheTemplatePutsThem) {
    report.setVariable("EMPRESA", "VYK IMÓVEIS");
    ASSERT_TRUE(report.prepare()) << report.errorString().toStdString();
    const PreparedReport& r = report.prepared();
    // Stops here on a wrong page count, as both pages are indexed below.
    ASSERT_EQ(r.pages.size(), 2u);
    const PreparedPage& p1 = r.pages[0];

    // Title at the top margin, page header under it, then the first group headers and rows.
    EXPECT_EQ(itemNamed(p1, "txtTitulo")->rect.topLeft(), QPointF(10, 10));
    EXPECT_EQ(itemNamed(p1, "txtEmpresa")->text(), QString::fromUtf8("VYK IMÓVEIS"));
    EXPECT_EQ(itemNamed(p1, "hdCliente")->rect.topLeft(), QPointF(30, 26));
    const PreparedItem* dev = itemNamed(p1, "ghEmpreendimento");
    EXPECT_EQ(dev->text(), "Empreendimento: RESIDENCIAL AURORA");
    EXPECT_EQ(dev->rect.topLeft(), QPointF(10, 33));
    // The header already shows the number of rows in its group, so the count must be known before
    // those rows are placed.
    EXPECT_EQ(itemNamed(p1, "ghQuadra")->text(), "Quadra A (3 lotes)");
    EXPECT_EQ(itemNamed(p1, "ghQuadra")->rect.topLeft(), QPointF(15, 40));
    EXPECT_EQ(itemNamed(p1, "dCliente", 0)->rect.topLeft(), QPointF(30, 46));
    EXPECT_EQ(itemNamed(p1, "dCliente", 1)->rect.topLeft(), QPointF(30, 51));
    // Brackets mark expressions in a template, but in data they must print unchanged.
    EXPECT_EQ(itemNamed(p1, "dCliente", 1)->text(), "BRUNO [SOUZA]");
    EXPECT_EQ(itemNamed(p1, "dValor", 0)->text(), "1.500,50");

    // Footers close the inner group first: block A, block B, then the development.
    EXPECT_EQ(itemNamed(p1, "gfQuadra", 0)->text(), "Total da quadra A");
    // The first row is at 46 and rows are 5 high, so three rows end at 46 + 15 = 61, where the
    // footer starts.
    EXPECT_EQ(itemNamed(p1, "gfQuadra", 0)->rect.topLeft(), QPointF(15, 61));
    EXPECT_EQ(itemNamed(p1, "gfQuadraValor", 0)->text(), "3.500,50");
    EXPECT_EQ(itemNamed(p1, "gfQuadraValor", 1)->text(), "2.500,01");
    EXPECT_EQ(itemNamed(p1, "gfEmpreendimento", 0)->text(), "Total de RESIDENCIAL AURORA");
    EXPECT_EQ(itemNamed(p1, "gfEmpreendimentoValor", 0)->text(), "6.000,51");

    // The page footer sits on the bottom margin and totals only the rows of its page.
    const PreparedItem* pageNo = itemNamed(p1, "pfPagina");
    EXPECT_EQ(pageNo->text(), QString::fromUtf8("Página 1 de 2"));
    // Page height 297, less the bottom margin of 10 and the footer height of 8, plus the item's
    // offset of 1 inside the band, gives 280.
    EXPECT_DOUBLE_EQ(pageNo->rect.y(), 297 - 10 - 8 + 1);
    const auto rows = itemsNamed(r, "dValor");
    ASSERT_EQ(rows.size(), 55u);
    Currency firstPage;
    int rowsOnFirstPage = 0;
    for (const PreparedItem& item : p1.items)
        if (item.objectName == "dValor")
            ++rowsOnFirstPage;
    // The expected subtotal is added up from the dataset itself. This works because the rows print
    // in dataset order, so the first page holds the first rowsOnFirstPage of them.
    for (int i = 0; i < rowsOnFirstPage; ++i)
        firstPage += sales.value(i, 4).as<Currency>();
    // All 5 sales of the first development and 34 of the 50 lots of the second.
    EXPECT_EQ(rowsOnFirstPage, 5 + 34);
    EXPECT_EQ(itemNamed(p1, "pfSubtotal")->text(),
              QString::fromUtf8("Subtotal da página: ") + formatNumber(",0.00", firstPage));
    // The last row must end above the footer, which starts at 279. The small tolerance absorbs
    // floating-point error.
    EXPECT_LT(itemNamed(p1, "dValor", rowsOnFirstPage - 1)->rect.bottom(), 297 - 10 - 8 + 1e-6);

    const PreparedPage& p2 = r.pages[1];
    EXPECT_EQ(itemNamed(p2, "txtTitulo"), nullptr);
    // Without the title band the header moves up by 15, from 26 to 11, and the development header
    // likewise from 33 to 18.
    EXPECT_EQ(itemNamed(p2, "hdCliente")->rect.topLeft(), QPointF(30, 11));
    // The development's header comes again on the sheet its group runs onto; the block's not.
    EXPECT_EQ(itemNamed(p2, "ghEmpreendimento")->text(), "Empreendimento: JARDIM DAS FLORES");
    EXPECT_EQ(itemNamed(p2, "ghEmpreendimento")->rect.topLeft(), QPointF(10, 18));
    EXPECT_EQ(itemNamed(p2, "ghQuadra"), nullptr);
    // The first row follows the development header directly, 18 + 7 = 25, because the block header
    // is not repeated.
    EXPECT_EQ(itemNamed(p2, "dCliente")->rect.topLeft(), QPointF(30, 25));
    EXPECT_EQ(itemNamed(p2, "pfPagina")->text(), QString::fromUtf8("Página 2 de 2"));
    // The total covers all 50 lots, including the 34 on the page before, unlike the page subtotal.
    EXPECT_EQ(itemNamed(p2, "gfEmpreendimentoValor")->text(), "5.012,75");
    EXPECT_EQ(itemNamed(p2, "smTotal")->text(), "55 vendas, total geral 11.013,26");
}

TEST_F(ReportTest, SilentPdfGoesToANewFolderAndHoldsSearchableText) {
    QTemporaryDir tmp;
    // Neither folder level exists yet, so the export has to create both. It also has to prepare
    // the report itself, as the test never calls prepare().
    const QString folder = tmp.filePath("Recibos/2026");
    ASSERT_TRUE(report.exportPdf(folder, "vendas.pdf")) << report.errorString().toStdString();
    const QString text = pdfText(QDir(folder).filePath("vendas.pdf"));
    // EMPRESA PADRÃO is printed when the test sets no EMPRESA variable.
    for (const char* expected :
         {"Vendas por Empreendimento", "Empreendimento: RESIDENCIAL AURORA", "Quadra A (3 lotes)",
          "ANA D'ÁVILA", "BRUNO [SOUZA]", "3.500,50", "6.000,51", "Página 1 de 2", "Página 2 de 2",
          "55 vendas, total geral 11.013,26", "EMPRESA PADRÃO"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    if (qEnvironmentVariableIsSet("ZUDU_REPORT_SHOTS"))
        QFile::copy(QDir(folder).filePath("vendas.pdf"),
                    qEnvironmentVariable("ZUDU_REPORT_SHOTS") + "/vendas.pdf");

    // Exporting again overwrites the file without asking.
    report.setVariable("EMPRESA", "OUTRA EMPRESA");
    ASSERT_TRUE(report.exportPdf(folder, "vendas.pdf"));
    EXPECT_TRUE(pdfText(QDir(folder).filePath("vendas.pdf")).contains("OUTRA EMPRESA"));

    // A folder that cannot be made is reported, not passed over.
    const QString blocked = QDir(folder).filePath("vendas.pdf/sub");
    EXPECT_FALSE(report.exportPdf(blocked, "x.pdf"));
    EXPECT_TRUE(report.errorString().contains(blocked)) << report.errorString().toStdString();
}

TEST_F(ReportTest, PrintsOnThePrinterItIsGiven) {
    QTemporaryDir tmp;
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the printing path run without a real printer and leaves a file whose text
    // can be checked.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("impressora.pdf"));
    ASSERT_TRUE(report.print(printer)) << report.errorString().toStdString();
    const QString text = pdfText(tmp.filePath("impressora.pdf"));
    for (const char* expected : {"ANA D'ÁVILA", "Página 2 de 2", "5.012,75"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ReportTest, VariablesPrintAsTypedEvenWithQuotesAndBrackets) {
    // The doubled quote must not be reduced to one, and [EMPRESA] must not be replaced by that
    // variable's value.
    const QString typed = QString::fromUtf8("'D''ÁVILA' [EMPRESA]");
    report.setVariable("periodo", typed);
    ASSERT_TRUE(report.prepare());
    EXPECT_EQ(itemNamed(report.prepared().pages[0], "txtPeriodo")->text(), typed);
}

TEST_F(ReportTest, AppendedLinesPrintAsPlainText) {
    ReportObject* object = report.findObject("txtEmpresa");
    ASSERT_NE(object, nullptr);
    // Appended before prepare(). The object's own template text is still evaluated and gives the
    // first line, while the added lines keep their brackets and quotes.
    object->appendLine("BANCO DO BRASIL [001]");
    object->appendLine("ITAÚ 'S.A.'");
    EXPECT_EQ(report.findObject("lblNaoExiste"), nullptr);
    ASSERT_TRUE(report.prepare());
    const PreparedItem* item = itemNamed(report.prepared().pages[0], "txtEmpresa");
    EXPECT_EQ(item->lines,
              QStringList({QString::fromUtf8("EMPRESA PADRÃO"), "BANCO DO BRASIL [001]",
                           QString::fromUtf8("ITAÚ 'S.A.'")}));
}

TEST(Report, MissingTemplateIsAnErrorNamingThePath) {
    QTemporaryDir tmp;
    Report report;
    EXPECT_FALSE(report.load(tmp.path(), "RelLogUsuario.fr3"));
    EXPECT_TRUE(
        report.errorString().contains(QDir::toNativeSeparators(tmp.filePath("RelLogUsuario.fr3"))))
        << report.errorString().toStdString();
    // After a failed load, preparing, exporting and previewing must each report failure, and no
    // PDF may be left behind.
    EXPECT_FALSE(report.prepare());
    EXPECT_FALSE(report.exportPdf(tmp.path(), "x.pdf"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("x.pdf")));
    EXPECT_FALSE(report.preview(nullptr));
}

TEST(Report, TemplateFaultsAndMissingDataAreErrors) {
    QTemporaryDir tmp;
    // The QFile is closed when the lambda ends, so the template is complete on disk before load
    // reads it.
    auto write = [&](const char* name, const QByteArray& body) {
        QFile f(tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(body);
    };
    write("old.fr3", "<?xml version=\"1.0\"?><TfrxReport Version=\"6\"/>");
    write("future.fr3", "<report version=\"99\"><page/></report>");
    write("badexpr.fr3", "<report version=\"1\"><page><band type=\"masterData\" dataset=\"D\">"
                         "<text name=\"t\">[1 +]</text></band></page></report>");
    write("orphan.fr3", "<report version=\"1\"><page><band type=\"groupFooter\"/></page></report>");
    Report report;
    // All four faults must show up in load itself: a foreign root element, an unsupported version,
    // a broken expression and a group footer without a group. One Report object is used
    // throughout, so a failed load must leave it able to load the next template.
    for (const char* name : {"old.fr3", "future.fr3", "badexpr.fr3", "orphan.fr3"})
        EXPECT_FALSE(report.load(tmp.path(), name)) << name;

    // This template is well formed, so its problems appear only in prepare(): first the dataset is
    // missing, then the dataset is there but has no column NADA.
    write("field.fr3", "<report version=\"1\"><page><band type=\"masterData\" dataset=\"D\">"
                       "<text name=\"t\">[D.\"NADA\"]</text></band></page></report>");
    MemoryDataset d({"NOME"});
    d.addRow({"X"});
    // The file was written as field.fr3, so the name must be matched without regard to case.
    ASSERT_TRUE(report.load(tmp.path(), "FIELD.FR3"));
    EXPECT_FALSE(report.prepare());
    EXPECT_TRUE(report.errorString().contains("Conjunto de dados \"D\""))
        << report.errorString().toStdString();
    report.setDataset("D", &d);
    EXPECT_FALSE(report.prepare());
    EXPECT_TRUE(report.errorString().contains("D.\"NADA\"")) << report.errorString().toStdString();
}

TEST(Report, DetailRowsFollowTheirMasterAndEveryObjectKindDraws) {
    QTemporaryDir tmp;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The picture is stored beside the template, which names it without a folder.
    ASSERT_TRUE(logo.save(tmp.filePath("logo.png")));
    QFile f(tmp.filePath("Contratos.FR3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The CDATA block keeps the rich text's tags and &amp; away from the XML parser, so they reach
    // the text object as HTML. The detail band is tied to its master by masterField and
    // detailField, and the summary names the band Parcelas to count and add up its rows.
    f.write(R"(<report version="1" title="Contratos"><page>
      <band type="reportTitle" name="T" height="40">
        <picture name="logo" x="0" y="0" width="20" height="10" file="logo.png"/>
        <gradient name="faixa" x="25" y="0" width="100" height="4" startColor="#003366" endColor="#FFFFFF"/>
        <rect name="caixa" x="25" y="5" width="60" height="10" fill="#EEEEEE"/>
        <line name="linha" x="0" y="16" width="190" height="0" lineWidth="0.5"/>
        <richtext name="rico" x="0" y="18" width="120" height="6"><![CDATA[<b>Cliente:</b> [C."NOME"] <i>&amp; cia</i>]]></richtext>
        <barcode name="codigo" x="0" y="26" width="110" height="12" module="0.25" showText="true" expression="'23790123456789'"/>
        <chart name="grafico" x="130" y="18" width="50" height="20"/>
      </band>
      <band type="masterData" name="Contratos" dataset="C" height="6">
        <text name="mNome" x="0" y="0" width="100" height="6" style="bold">Contrato [C."ID_VENDA"] - [C."NOME"]</text>
      </band>
      <band type="detailData" name="Parcelas" dataset="P" height="5" masterField="ID_VENDA" detailField="ID_VENDA">
        <text name="dParcela" x="10" y="0" width="100" height="5">Parcela [Line#]: [P."VALOR"]</text>
      </band>
      <band type="reportSummary" name="S" height="6">
        <text name="total" x="0" y="0" width="190" height="6">Parcelas: [COUNT(Parcelas)] somando [SUM(P."VALOR", Parcelas)]</text>
      </band></page></report>)");
    f.close();
    MemoryDataset contracts({"ID_VENDA", "NOME"});
    contracts.addRow({7, "ANA & FILHOS <LTDA>"});
    contracts.addRow({9, "BRUNO"});
    // The rows are not in contract order, so details must be picked by ID_VENDA and not simply
    // read in sequence. For contract 7 the order 10, 20 is kept.
    MemoryDataset installments({"ID_VENDA", "VALOR"});
    installments.addRow({9, Currency::fromInt(30)});
    installments.addRow({7, Currency::fromInt(10)});
    installments.addRow({7, Currency::fromInt(20)});
    Report report;
    ASSERT_TRUE(report.load(tmp.path(), "contratos.fr3")) << report.errorString().toStdString();
    report.setDataset("C", &contracts);
    report.setDataset("P", &installments);
    int chartCalls = 0;
    report.setObjectPainter("grafico", [&](QPainter&, const QRectF& r) {
        ++chartCalls;
        EXPECT_GT(r.width(), 0);
    });
    ASSERT_TRUE(report.prepare()) << report.errorString().toStdString();
    const PreparedPage& page = report.prepared().pages.at(0);
    QStringList lines;
    for (const PreparedItem& item : page.items)
        if (item.objectName == "mNome" || item.objectName == "dParcela")
            lines << item.text();
    // Line# starts again at 1 for each contract.
    EXPECT_EQ(lines, QStringList({"Contrato 7 - ANA & FILHOS <LTDA>", "Parcela 1: 10,00",
                                  "Parcela 2: 20,00", "Contrato 9 - BRUNO", "Parcela 1: 30,00"}));
    // The summary covers the detail rows of both contracts: 10 + 20 + 30.
    EXPECT_EQ(itemNamed(page, "total")->text(), "Parcelas: 3 somando 60,00");
    const PreparedItem* barcode = itemNamed(page, "codigo");
    ASSERT_NE(barcode, nullptr);
    // The 14 digits form 7 pairs, so 2 + 35 + 2 = 39 bars are expected.
    EXPECT_EQ(barcode->bars.size(), 2u + 7 * 5 + 2); // start, 5 bars per digit pair, stop
    // The barcode has x 0, so its first bar lies exactly on the left margin of 10.
    EXPECT_DOUBLE_EQ(barcode->bars.front().left(), 10);
    // Data placed in rich text must be escaped, or <LTDA> would be taken for a tag and vanish. The
    // plain text item above keeps the name as it is.
    EXPECT_TRUE(itemNamed(page, "rico")->html.contains("ANA &amp; FILHOS &lt;LTDA&gt;"));
    EXPECT_FALSE(itemNamed(page, "logo")->image.isNull());

    const QString pdf = tmp.filePath("contratos.pdf");
    ASSERT_TRUE(report.exportPdf(pdf));
    // One call in total after preparing and exporting a single time, so the painter must not run
    // both when laying out and when drawing.
    EXPECT_EQ(chartCalls, 1);
    if (qEnvironmentVariableIsSet("ZUDU_REPORT_SHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("ZUDU_REPORT_SHOTS") + "/objetos.pdf");
    const QString text = pdfText(pdf);
    for (const char* expected :
         {"Cliente: ANA & FILHOS <LTDA> & cia", "23790123456789", "Parcela 2: 20,00"})
        EXPECT_TRUE(text.contains(expected)) << expected << text.toStdString();
}
