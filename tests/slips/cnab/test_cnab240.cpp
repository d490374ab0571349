/*
 * Writes remittances in the 240-column layout and checks the resulting lines column by column. A
 * shared pair of titles goes through GerarRemessa, or the header writer is called alone, and the
 * output is cut into 240-character lines. Column pairs are 1-based and include both ends, so {1,
 * 3} is three characters. The totals kept by layout must be back at zero after a run, whether it
 * succeeds or fails, or the next trailer would add to old figures.
 */
#include "slips/cnab/CnabFixture.h"

namespace zudu::slips::teste {
namespace {

class Cnab240 : public CnabFixture {
protected:
    // GoogleTest builds a new fixture for each test, so a test may change these values freely. The
    // headers show the numbers zero-padded: version 40 as 040, 30 as 030, density 1600 as 01600.
    Cnab240() {
        boleto.LayoutRemessa = TLayoutRemessa::c240;
        boleto.Cedente.ContaDigito = QStringLiteral("X5");
        boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
        boleto.Banco.setLayoutVersaoArquivo(40);
        boleto.Banco.setLayoutVersaoLote(30);
        boleto.Banco.setDensidadeGravacao(QStringLiteral("1600"));
    }

    void doisTitulos() {
        titulo("123", "1500.50", QDate(2026, 2, 10), QStringLiteral("Maria da Silva"));
        titulo("124", "250.25", QDate(2026, 3, 10), QStringLiteral("José Antônio"));
    }

    QStringList linhasDoArquivo(const QString& caminho) {
        // The base class has to be named here, because this one-argument method hides the
        // two-argument one it calls.
        return CnabFixture::linhasDoArquivo(lerArquivo(caminho), 240);
    }
};

// Twelve account digits padded with zeros, then the two characters of ContaDigito: 14 columns in
// all.
const QString kAgenciaConta = QStringLiteral("000000098765X5");
const QString kNome = QStringLiteral("Construtora Horizonte Azul Emp");

TEST_F(Cnab240, TwoTitlesGiveFileAndBatchRecordsAtTheirPositions) {
    doisTitulos();
    const QString caminho = boleto.GerarRemessa(42);
    EXPECT_EQ(caminho, QDir(pasta.path()).filePath(QStringLiteral("remessa.rem")));
    const QStringList linhas = linhasDoArquivo(caminho);
    ASSERT_EQ(linhas.size(), 8); // 2 headers, P and Q per title, 2 trailers

    // Date and time are literals, 15 January 2026 at 09:08:07, so they hold only while the
    // fixture's clock is fixed. Remittance number 42 takes six digits here.
    esperarCampos(linhas[0],
                  {
                      {1, 3, "777"},
                      {4, 7, "0000"},
                      {8, 8, "0"},
                      {9, 17, QString(9, u' ')},
                      {18, 18, "2"},
                      {19, 32, "11222333000181"},
                      {33, 52, "00000000000001234567"},
                      {53, 57, "01234"},
                      {58, 58, "5"},
                      {59, 72, kAgenciaConta},
                      {73, 102, kNome},
                      {103, 132, padRight(u"BANCO TESTE", 30)},
                      {133, 142, QString(10, u' ')},
                      {143, 143, "1"},
                      {144, 151, "15012026"},
                      {152, 157, "090807"},
                      {158, 163, "000042"},
                      {164, 166, "040"},
                      {167, 171, "01600"},
                      {172, 240, QString(20, u' ') + "REMESSA-PRODUCAO" + QString(33, u' ')},
                  });
    // The tax number has 15 digits here against 14 in the file header, which moves the account
    // block one column to the right. The remittance number grows from six digits to eight.
    esperarCampos(linhas[1], {
                                 {1, 3, "777"},
                                 {4, 7, "0001"},
                                 {8, 8, "1"},
                                 {9, 9, "R"},
                                 {10, 11, "01"},
                                 {12, 13, "  "},
                                 {14, 16, "030"},
                                 {17, 17, " "},
                                 {18, 18, "2"},
                                 {19, 33, "011222333000181"},
                                 {34, 53, "00000000000001234567"},
                                 {54, 58, "01234"},
                                 {59, 59, "5"},
                                 {60, 73, kAgenciaConta},
                                 {74, 103, kNome},
                                 {104, 183, QString(80, u' ')},
                                 {184, 191, "00000042"},
                                 {192, 199, "15012026"},
                                 {200, 207, "00000000"},
                                 {208, 240, QString(33, u' ')},
                             });
    EXPECT_EQ(field(linhas[2], 14, 14), "P");
    EXPECT_EQ(field(linhas[3], 18, 57), padRight(u"Maria da Silva", 40));
    EXPECT_EQ(field(linhas[5], 18, 57), padRight(u"José Antônio", 40));

    // The layout does not count its records: three per title are assumed, 6 in all.
    esperarCampos(linhas[6], {
                                 {1, 3, "777"},
                                 {4, 7, "0001"},
                                 {8, 8, "5"},
                                 {9, 17, QString(9, u' ')},
                                 {18, 23, "000008"},
                                 {24, 29, "000002"},
                                 {30, 46, "00000000000175075"},
                                 {47, 115, QString(69, u'0')},
                                 {116, 240, QString(125, u' ')},
                             });
    // The file total builds on the batch's assumed figure: 8 plus the file header and trailer
    // gives 10, although only 8 lines were written.
    esperarCampos(linhas[7], {
                                 {1, 3, "777"},
                                 {4, 7, "9999"},
                                 {8, 8, "9"},
                                 {9, 17, QString(9, u' ')},
                                 {18, 23, "000001"},
                                 {24, 29, "000010"},
                                 {30, 35, "000000"},
                                 {36, 240, QString(205, u' ')},
                             });

    // The second character of the account digit became the branch-and-account digit.
    EXPECT_EQ(boleto.Cedente.DigitoVerificadorAgenciaConta, "5");
    EXPECT_EQ(layout->QtdRegsLote(), 0);
    EXPECT_EQ(layout->QtdRegsCobranca(), 0);
    EXPECT_TRUE(layout->VlrRegsCobranca().isZero());
}

TEST_F(Cnab240, CountingLayoutGivesItsOwnRecordCount) {
    layout->contarRegistros = true;
    doisTitulos();
    const QStringList linhas = linhasDoArquivo(boleto.GerarRemessa(1));
    // Counted for real, P and Q of two titles make 4, and the batch header and trailer bring it to
    // 6. The two file records then make 8.
    EXPECT_EQ(field(linhas[6], 18, 23), "000006");
    EXPECT_EQ(field(linhas[7], 24, 29), "000008");
}

TEST_F(Cnab240, AccountBlockFollowsDigitsAndBeneficiaryCode) {
    struct Caso {
        QString contaDigito;
        QString digitoAgenciaConta;
        QString codigoCedente;
        QString bloco;
    };
    // The block has twelve columns for the account, one for its digit and one for the
    // branch-and-account digit. An empty account digit is written as 0, an explicit second digit
    // wins over the 5 of X5, and a beneficiary code replaces the whole block, trimmed and
    // zero-filled to 14.
    const Caso casos[] = {
        {"7", "", "", "0000000987657 "},         {"X5", "", "", "000000098765X5"},
        {"X5", "3", "", "000000098765X3"},       {"", "", "", "0000000987650 "},
        {"7", "", " 123456 ", "00000000123456"},
    };
    for (const Caso& caso : casos) {
        boleto.Cedente.ContaDigito = caso.contaDigito;
        // Set on every turn, because writing can store a digit here, as the first test shows with
        // 5. A leftover would pass for an explicit digit in the next case.
        boleto.Cedente.DigitoVerificadorAgenciaConta = caso.digitoAgenciaConta;
        layout->codigoCedenteHeader = caso.codigoCedente;
        const QStringList headers = boleto.Banco.GerarRegistroHeader240(1).split("\r\n");
        ASSERT_EQ(headers.size(), 2);
        EXPECT_EQ(field(headers[0], 59, 72), caso.bloco) << caso.contaDigito.toStdString();
        EXPECT_EQ(field(headers[1], 60, 73), caso.bloco) << caso.contaDigito.toStdString();
    }
}

TEST_F(Cnab240, FailedDetailLeavesNoFileAndNoCountsForTheNextRemittance) {
    layout->contarRegistros = true;
    doisTitulos();
    // Added as entry 2, behind two titles that can be written, so the refusal concerns the last
    // one only.
    boleto.CriarTituloNaLista(); // no nosso numero: the writer refuses it
    EXPECT_EQ(mensagemDeErro([&] { boleto.GerarRemessa(7); }), "Nosso Número não informado");
    EXPECT_TRUE(arquivoDaPasta().isEmpty()) << arquivoDaPasta().join(',').toStdString();
    EXPECT_EQ(layout->QtdRegsLote(), 0);
    EXPECT_EQ(layout->QtdRegsCobranca(), 0);
    EXPECT_TRUE(layout->VlrRegsCobranca().isZero());

    boleto.ListadeBoletos.Delete(2);
    const QStringList linhas = linhasDoArquivo(boleto.GerarRemessa(7));
    // Two counters read as one string: 6 records and 2 titles. Figures kept from the failed run
    // would raise both.
    EXPECT_EQ(field(linhas[6], 18, 29), "000006000002");
    EXPECT_EQ(field(linhas[6], 30, 46), "00000000000175075");
}

} // namespace
} // namespace zudu::slips::teste
