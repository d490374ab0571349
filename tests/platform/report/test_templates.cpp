/*
 * Loads report templates from the source tree, prints them over small in-memory datasets, and
 * checks the result both as laid-out page items and as text read back from an exported PDF. The
 * tests go in a fixed order: build the datasets, load the template, bind each dataset by name,
 * prepare, then export and compare. The datasets are bound by address, so they are declared before
 * the report and outlive it. When ZUDU_REPORT_SHOTS is set, the PDFs are also written to the
 * folder it names.
 */
#include "PdfText.h"
#include "QStringPrinter.h"
#include "platform/report/Report.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zudu::report;
using zudu::db::Currency;

// The templates the program ships, printed over data shaped like the windows' queries.
namespace {

// The macro has to expand to a quoted string, because the compiler joins it to the suffix as
// adjacent literals.
const QString kTemplates = QStringLiteral(ZUDU_SOURCE_DIR "/templates");

// Splits the pairs into two parallel lists, so the order of the pairs becomes the column order and
// each value stays under its own name.
MemoryDataset oneRow(const std::vector<std::pair<QString, Value>>& fields) {
    QStringList names;
    std::vector<Value> row;
    for (const auto& [name, value] : fields) {
        names << name;
        row.push_back(value);
    }
    MemoryDataset ds(names);
    ds.addRow(row);
    return ds;
}

// PersonSheet searches the PDF for the RAZAO value, so that text and the test's expected text must
// change together.
MemoryDataset company() {
    return oneRow({{"CODEMP", 1},
                   {"FANTASIA", "VYK"},
                   {"RAZAO", QString::fromUtf8("VYK EMPREENDIMENTOS LTDA")},
                   {"ENDERECO", "RUA DAS PALMEIRAS"},
                   {"NUMERO", "100"},
                   {"BAIRRO", "CENTRO"},
                   {"CIDADE", "GOIANIA"},
                   {"ESTADO", "GO"},
                   {"CEP", "74000-000"},
                   {"CNPJ", "12.345.678/0001-95"},
                   {"TELEFONE1", "(62) 3333-4444"},
                   {"EMAIL", "contato@vyk.com.br"}});
}

// Only FIS_JUR_CLI depends on the argument, "F" or "J"; the rest is identical, so any difference
// between the two printed sheets comes from the template. Several fields are empty and
// CODIGO_IMOVEL is a default-constructed Value, which makes the sheet print with gaps in its data
// too.
MemoryDataset person(const char* kind) {
    return oneRow(
        {{"CODIGO_CLI", 42},
         {"NOME_CLI", QString::fromUtf8("JOÃO D'ÁVILA")},
         {"APELIDO_CLI", "JOAO"},
         {"FIS_JUR_CLI", kind},
         {"CPFCNPJ_CLI", "52998224725"},
         {"INSC_IDENT_CLI", "1234567"},
         {"DATA_EMISSAO_CLI", QDate(2010, 5, 3)},
         {"INSC_MUN_CLI", ""},
         {"RAMO_CLI", ""},
         {"DATA_NASC_CLI", QDate(1980, 1, 31)},
         {"DATA_CADASTRO_CLI", QDate(2026, 12, 1)},
         {"ESTADO_CIVIL_CLI", "SOLTEIRO (A)"},
         {"SEXO_CLI", "M"},
         {"NATURALIDADE_CLI", "ANAPOLIS"},
         {"NACIONALIDADE_CLI", "BRASILEIRA"},
         {"PROFISSAO_CLI", "PEDREIRO"},
         {"EMAIL_CLI", "joao@exemplo.com"},
         {"TELEFONE1_CLI", "(62) 99999-0000"},
         {"TELEFONE2_CLI", ""},
         {"TELEFONE3_CLI", "62999990000"},
         {"STATUS_CLI", "S"},
         {"TIPO_CLI", "CLIENTES"},
         {"CODIGO_IMOVEL", Value()},
         {"ENDERECO_CLI", "RUA 7"},
         {"NUMERO_CLI", "12"},
         {"COMPLEMENTO_CLI", "CASA 2"},
         {"QUADRA_CLI", "B"},
         {"LOTE_CLI", "9"},
         {"UNIDADE_CLI", ""},
         {"BAIRRO_CLI", "SETOR SUL"},
         {"CIDADE_CLI", "GOIANIA"},
         {"UF_CLI", "GO"},
         {"CEP_CLI", "74080010"},
         {"COBRANCA_CLI", "N"},
         {"TAXA_AGUA_CLI", "S"},
         {"TAXA_ENERGIA_CLI", "N"},
         {"OBSERVACAO_CLI",
          QString::fromUtf8("Cliente antigo.\nPrefere contato à tarde.\nNão ligar aos domingos.")},
         {"NOME_CONJUGE", ""},
         {"CPF_CONJUGE", ""},
         {"IDENTIDADE_CONJUGE", ""},
         {"TELEFONE_CONJUGE", ""},
         {"NOME_PAI_CLI", "JOSE D'AVILA"},
         {"FONE_PAI_CLI", ""},
         {"NOME_MAE_CLI", "MARIA"},
         {"FONE_MAE_CLI", ""},
         {"EMPREGADOR_CLI", "CONSTRUTORA X"},
         {"DATA_ADMISSAO_CLI", QDate(2015, 2, 1)},
         {"SALARIO_CLI", Currency::fromInt(3500)}});
}

// Exports into the temporary folder and reads the same file back. The folder is removed when tmp
// is destroyed, so callers keep it alive until they have the text.
QString pdfText(Report& report, QTemporaryDir& tmp, const QString& name) {
    // This is EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns a QString.
    EXPECT_TRUE(report.exportPdf(tmp.path(), name)) << report.errorString().toStdString();
    return zudu::test::pdfText(tmp.filePath(name));
}

// Looks for each string anywhere in the text, in no particular order. The literals are decoded as
// UTF-8 so accents match, and a failure prints the missing string with the whole text.
void expectAll(const QString& text, std::initializer_list<const char*> expected) {
    for (const char* e : expected)
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
}

} // namespace

TEST(ShippedTemplates, SystemLog) {
    // The values given to addRow are positional, so their order must follow this list of names.
    MemoryDataset logs({"COD_LOG", "TABELA", "REGISTRO", "OPERACAO", "USUARIO", "LOG", "DATA",
                        "HORA", "ESTACAO", "NOME"});
    logs.addRow({3, "CLIENTE", "42", "A", 1, QString::fromUtf8("Alterou o Cliente -> JOÃO D'ÁVILA"),
                 QDate(2026, 12, 21), QTime(14, 5, 9), "ESTACAO01", "ADMIN"});
    // The LOG text is long on purpose: it has to need two lines in its column for the layout
    // checks below to mean anything.
    logs.addRow({2, "RECEBIMENTO", "7", "B", 1,
                 QString::fromUtf8("Recebeu a parcela 3/120 do contrato 7, valor 1.234,56, em "
                                   "dinheiro e cheque, com juros e multa por atraso de 12 dias"),
                 QDate(2026, 12, 21), QTime(9, 0, 0), "ESTACAO02", "MARIA"});
    Report report;
    ASSERT_TRUE(report.load(kTemplates, "RelLogUsuario.fr3")) << report.errorString().toStdString();
    report.setDataset("DB_Logs", &logs);
    // A fixed print time keeps the "Impresso em 21/12/2026 15:00" line the same on each run.
    report.setPrintTime(QDateTime(QDate(2026, 12, 21), QTime(15, 0)));
    ASSERT_TRUE(report.prepare()) << report.errorString().toStdString();
    // Stops here on a wrong page count, since pages[0] is read below and "Página 1 de 1" depends
    // on it.
    ASSERT_EQ(report.prepared().pages.size(), 1u);
    QTemporaryDir tmp;
    const QString text = pdfText(report, tmp, "log.pdf");
    expectAll(text, {"Log de Ações dos Usuários", "Data", "Hora", "Manutenção", "Cód", "Operador",
                     "Log de Ação", "21/12/2026", "14:05:09", "CLIENTE", "JOÃO D'ÁVILA",
                     "2 ações registradas", "Página 1 de 1", "Impresso em 21/12/2026 15:00"});
    // The long log text wraps inside its column instead of running off the page.
    EXPECT_GT(report.prepared().pages[0].text().count("\n"), 0);
    const PreparedPage& page = report.prepared().pages[0];
    std::vector<const PreparedItem*> logItems, rules;
    // Items are picked by the template's object names. Each row of logs should give one mLog and
    // one linhaLog, so index 1 in both lists stands for the second, long row.
    for (const PreparedItem& item : page.items) {
        if (item.objectName == "mLog")
            logItems.push_back(&item);
        if (item.objectName == "linhaLog")
            rules.push_back(&item);
    }
    // These must be ASSERT: with fewer than two entries, the [1] accesses below would read past
    // the end.
    ASSERT_EQ(logItems.size(), 2u);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(logItems[1]->lines.size(), 2);
    // Tops and bottoms grow down the page, and the 1e-6 absorbs floating-point rounding.
    EXPECT_GE(rules[1]->rect.top(), logItems[1]->rect.bottom() - 1e-6); // the rule moved below
    for (const PreparedItem& item : page.items)
        EXPECT_LE(item.rect.right(), 200.0 + 1e-6) << item.objectName.toStdString();
    if (qEnvironmentVariableIsSet("ZUDU_REPORT_SHOTS"))
        report.exportPdf(qEnvironmentVariable("ZUDU_REPORT_SHOTS"), "RelLogUsuario.pdf");
}

TEST(ShippedTemplates, PersonSheet) {
    MemoryDataset empresa = company();
    // Dataset, report and folder are created anew for each kind, so nothing from the "F" sheet can
    // satisfy a check on the "J" sheet.
    for (const char* kind : {"F", "J"}) {
        MemoryDataset ficha = person(kind);
        Report report;
        ASSERT_TRUE(report.load(kTemplates, "ficha_de_pessoa.fr3"))
            << report.errorString().toStdString();
        report.setDataset("frxDBFichaCliente", &ficha);
        report.setDataset("frxDBEmpresa", &empresa);
        ASSERT_TRUE(report.prepare()) << report.errorString().toStdString();
        QTemporaryDir tmp;
        const QString text = pdfText(report, tmp, "ficha.pdf");
        // Several of these show a conversion: QDate(1980, 1, 31) prints as 31/01/1980, SEXO_CLI
        // "M" as MASCULINO, and 3500 as 3.500,00. The last line of the three-line OBSERVACAO_CLI
        // is expected too, so the note must not be cut short.
        expectAll(text, {"VYK EMPREENDIMENTOS LTDA", "Ficha Cadastral de Pessoa", "JOÃO D'ÁVILA",
                         "52998224725", "31/01/1980", "MASCULINO", "RUA 7", "74080010", "3.500,00",
                         "Prefere contato à tarde.", "Não ligar aos domingos.", "Página 1 de 1"});
        // Wrapping kind in a QString compares the characters; a bare == would compare pointers.
        if (QString(kind) == "F")
            expectAll(text, {"Nome Completo", "PESSOA FÍSICA", "Identidade"});
        else
            expectAll(text, {"Razão Social", "PESSOA JURÍDICA", "Inscrição Estadual"});
        // The kind goes into the file name, giving ficha_F.pdf and ficha_J.pdf, so the second does
        // not overwrite the first.
        if (qEnvironmentVariableIsSet("ZUDU_REPORT_SHOTS"))
            report.exportPdf(qEnvironmentVariable("ZUDU_REPORT_SHOTS"),
                             QStringLiteral("ficha_%1.pdf").arg(kind));
    }
}
