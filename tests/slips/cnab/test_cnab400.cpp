/*
 * Builds remittances in the 400-column layout, mostly in a memory buffer, and checks header,
 * detail, message record and trailer. A test adds a title, calls remessaEmMemoria and cuts the
 * bytes into lines of 400, whose last six columns hold a running record number. The accent switch
 * is checked on the raw bytes, before any decoding can hide a difference.
 */
#include "slips/cnab/CnabFixture.h"

#include <QBuffer>

namespace zudu::slips::teste {
namespace {

class Cnab400 : public CnabFixture {
protected:
    Cnab400() {
        boleto.LayoutRemessa = TLayoutRemessa::c400;
        boleto.Cedente.Nome = QStringLiteral("Construtora Ação ltda");
        layout->fpCodParametroMovimento = QStringLiteral("MX");
        layout->fpTamanhoMaximoNossoNum = 11;
    }

    // GerarRemessaStream still returns a file path although the data goes to the buffer. Keeping
    // that path in nomeDevolvido leaves the return value free for the bytes.
    QByteArray remessaEmMemoria(int numero) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        nomeDevolvido = boleto.GerarRemessaStream(numero, buffer);
        return buffer.data();
    }

    QStringList linhas(const QByteArray& bytes) { return linhasDoArquivo(bytes, 400); }

    QString nomeDevolvido;
};

TEST_F(Cnab400, TitleWithMessageGivesHeaderDetailMessageAndTrailer) {
    TTitulo& t = titulo("12345678901", "99.90", QDate(2026, 2, 1), QStringLiteral("Ana"));
    t.setCarteira(QStringLiteral("9"));
    // The first line stays out of the remittance. The second goes to columns 2-81 of the message
    // record and the third to 82-161.
    t.Mensagem = QStringList{QStringLiteral("linha impressa só no boleto"),
                             QStringLiteral("Não receber após o vencimento"),
                             QStringLiteral("Multa de 2% – após 10 dias")};
    boleto.NomeArqRemessa = QStringLiteral("hoje.rem");
    const QStringList l = linhas(remessaEmMemoria(3));
    EXPECT_EQ(nomeDevolvido, QDir(pasta.path()).filePath("hoje.rem"));
    EXPECT_TRUE(arquivoDaPasta().isEmpty()); // the stream variant touches no disk
    ASSERT_EQ(l.size(), 4);

    esperarCampos(l[0], {
                            {1, 11, "01REMESSA01"},
                            {12, 26, padRight(u"COBRANCA", 15)},
                            {27, 46, "00000000000000445566"},
                            // Only a-z become capitals: ç and ã stay as they are.
                            {47, 76, padRight(u"CONSTRUTORA AçãO LTDA", 30)},
                            {77, 79, "777"},
                            {80, 94, padRight(u"BANCO TESTE", 15)},
                            {95, 100, "150126"},
                            {101, 107, QString(7, u' ')},
                            {108, 110, " MX"},
                            {111, 117, "0000003"},
                            {118, 394, QString(277, u' ')},
                            {395, 400, "000001"},
                        });
    EXPECT_EQ(field(l[1], 395, 400), "000002");
    // Message lines lose their accents even with the accent switch untouched, while the header
    // keeps its ç and ã.
    esperarCampos(l[2], {
                            {1, 1, "2"},
                            {2, 81, padRight(u"Nao receber apos o vencimento", 80)},
                            // The dash is in the code page but above 127, so it becomes a blank.
                            {82, 161, padRight(u"Multa de 2%   apos 10 dias", 80)},
                            {162, 321, QString(160, u' ')},
                            {322, 359, QString(38, u'0')},
                            {360, 366, QString(7, u' ')},
                            {367, 369, "009"},
                            {370, 374, "01234"},
                            {375, 381, "0098765"},
                            {382, 382, "7"},
                            {383, 393, "12345678901"},
                            {394, 394, boleto.Banco.CalcularDigitoVerificador(t)},
                            {395, 400, "000003"},
                        });
    EXPECT_EQ(l[3], "9" + QString(393, u' ') + "000004");
}

TEST_F(Cnab400, MessageRecordOnlyFromTheSecondLineAndCutAt80) {
    TTitulo& t = titulo("1", "10.00", QDate(2026, 2, 1), QStringLiteral("Ana"));
    t.Mensagem = QStringList{QStringLiteral("só uma linha")};
    // Once the first line is skipped nothing is left, so there is no message record and the
    // trailer moves up to number 3.
    EXPECT_EQ(layout->GerarRegistroMensagem400(t, 1), QString());
    QStringList l = linhas(remessaEmMemoria(1));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(field(l[2], 395, 400), "000003");

    t.Mensagem.append(QString(100, u'x'));
    // The second argument is the number of records before this one, so 5 gives 000006. Of the 100
    // characters 80 fit; the other 20 are dropped, not carried into column 82.
    const QString registro = layout->GerarRegistroMensagem400(t, 5);
    ASSERT_EQ(registro.size(), 400);
    EXPECT_EQ(field(registro, 2, 81), QString(80, u'x'));
    EXPECT_EQ(field(registro, 82, 321), QString(240, u' '));
    EXPECT_EQ(field(registro, 395, 400), "000006");
}

TEST_F(Cnab400, CharacterSetFollowsTheAccentSwitch) {
    titulo("1", "10.00", QDate(2026, 2, 1), QStringLiteral("João nº 5 Ωmega"));
    const auto nomeNoDetalhe = [&] {
        const QByteArray bytes = remessaEmMemoria(1);
        const qsizetype detalhe = bytes.indexOf("\r\n") + 2;
        // Offset 234 from the start of the second line is column 235, where the name begins. This
        // works on bytes because each character takes exactly one.
        return bytes.mid(detalhe + 234, 15);
    };
    EXPECT_EQ(nomeNoDetalhe(), QByteArray("Jo\xE3o n\xBA 5 ?mega"));
    boleto.RemoveAcentosArqRemessa = true;
    // With the switch on, ã becomes a and º becomes a blank, which leaves two blanks before the 5.
    // Ω is outside the code page and turns into ? either way.
    EXPECT_EQ(nomeNoDetalhe(), QByteArray("Joao n  5 ?mega"));
}

} // namespace
} // namespace zudu::slips::teste
