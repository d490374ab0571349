#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>

using namespace zudu::slips;
using zudu::db::Currency;

namespace {

// The base assembly with a bank number and a free field of the test's choosing.
class LayoutComCampoLivre : public teste::TBancoTeste {
public:
    explicit LayoutComCampoLivre(TBanco* AOwner) : TBancoTeste(AOwner) { fpNumero = 1; }
    QString campoLivre = QStringLiteral("0000001234567890000001718");

protected:
    QString MontarCampoLivreCodigoBarras(const TTitulo&) override { return campoLivre; }
};

class CodigoBarras : public ::testing::Test {
protected:
    TTitulo& titulo(QDate vencimento, Currency valor) {
        TTitulo& t = boleto.CriarTituloNaLista();
        t.setVencimento(vencimento);
        t.setValorDocumento(valor);
        return t;
    }
    QString codigo(QDate vencimento, Currency valor) {
        return boleto.Banco.MontarCodigoBarras(titulo(vencimento, valor));
    }

    TBoleto boleto;
    LayoutComCampoLivre& layout = boleto.Banco.InstalarBancoClass<LayoutComCampoLivre>();
};

const QDate kVencimento(2026, 1, 15);
const Currency kValor = Currency::fromInt(150);

} // namespace

// Bank 001, due 15/01/2026, R$ 150,00.
// Factor: 22/02/2025 restarts at 1000; to 15/01/2026 are 7 (Feb) + 306 (Mar-Dec) + 14 = 327
// days, so 1327.
// Check digit over the 43 characters 001 9 1327 0000015000 0000001234567890000001718, weights
// 2..9 from the right: the sum is 500 = 45 x 11 + 5, so the digit is 11 - 5 = 6.
// Line fields (weights 2, 1, 2, 1 ... from the right, products above 9 by their digits):
//   001900000:  9x1 + 1x2 = 11, digit 10 - 1 = 9
//   0123456789: 9 + 8 + 5 + 6 + 1 + 4 + 6 + 2 + 2 + 0 = 43, digit 7
//   0000001718: 7 + 1 + 5 + 1 = 14, digit 6
TEST_F(CodigoBarras, WorkedExample) {
    const TTitulo& t = titulo(kVencimento, kValor);
    const QString codigoBarras = boleto.Banco.MontarCodigoBarras(t);
    EXPECT_EQ(codigoBarras, "00196132700000150000000001234567890000001718");
    EXPECT_EQ(boleto.Banco.MontarLinhaDigitavel(codigoBarras, t),
              "00190.00009 01234.567897 00000.017186 6 13270000015000");
}

TEST_F(CodigoBarras, DueDateFactor) {
    struct Caso {
        QDate data;
        const char* fator;
    };
    for (const Caso& c : {
             Caso{QDate(), "0000"},
             Caso{QDate(2000, 7, 3), "1000"},
             Caso{QDate(2025, 2, 21), "9999"}, // 8999 days after the base
             Caso{QDate(2025, 2, 22), "1000"}, // 9000 days: the restart
             Caso{kVencimento, "1327"},
             Caso{QDate(2049, 10, 13), "9999"}, // 17999 days
             Caso{QDate(2049, 10, 14), "1000"}, // the second restart
             Caso{QDate(1999, 1, 1), "0451"},   // 549 days before the base
             Caso{QDate(1997, 10, 8), "0001"},  // 999 days before
             Caso{QDate(1997, 10, 7), "0000"},  // 1000 days before
             Caso{QDate(1980, 1, 1), "0000"},
         }) {
        EXPECT_EQ(layout.CalcularFatorVencimento(c.data), c.fator)
            << c.data.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(codigo(QDate(), kValor).mid(5, 4), "0000");
}

// The same title with other values, where the modulo-11 digit would be 0:
//   150,02: sum 506 = 46 x 11, remainder 0; 150,06: sum 518 = 47 x 11 + 1, remainder 1.
// Both get "1". R$ 0,01: value field 0000000001, sum 466 = 42 x 11 + 4, digit 7.
TEST_F(CodigoBarras, CheckDigitNeverZeroAndValueField) {
    EXPECT_EQ(codigo(kVencimento, Currency::fromScaled(15002, 2)),
              "00191132700000150020000001234567890000001718");
    EXPECT_EQ(codigo(kVencimento, Currency::fromScaled(15006, 2)),
              "00191132700000150060000001234567890000001718");
    EXPECT_EQ(codigo(kVencimento, Currency::fromScaled(1, 2)),
              "00197132700000000010000001234567890000001718");
    EXPECT_EQ(layout.CalcularDigitoCodigoBarras("0019132700000150020000001234567890000001718"),
              "1");
}

TEST_F(CodigoBarras, LineHasFiftyFourCharactersWithBlanksAndPointsInPlace) {
    const TTitulo& t = titulo(kVencimento, kValor);
    const QString linha = boleto.Banco.MontarLinhaDigitavel(boleto.Banco.MontarCodigoBarras(t), t);
    ASSERT_EQ(linha.size(), 54);
    QString marcas;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        if (!linha[i].isDigit())
            marcas += QString::number(i + 1) + linha[i];
    }
    EXPECT_EQ(marcas, "6.12 18.25 31.38 40 ");
}

// A field whose sum is a multiple of 10 gets the digit 0: the third field 0000000019 weighs
// 9x2 = 18 -> 9 and 1x1 = 1, sum 10.
TEST_F(CodigoBarras, LineFieldDigitZeroAndCalculatorLeftInModulo10) {
    layout.campoLivre = QStringLiteral("0000000000000000000000019");
    const TTitulo& t = titulo(kVencimento, kValor);
    const QString linha = boleto.Banco.MontarLinhaDigitavel(boleto.Banco.MontarCodigoBarras(t), t);
    EXPECT_EQ(linha.mid(25, 12), "00000.000190");

    const TCalcDigito& modulo = layout.Modulo();
    EXPECT_EQ(modulo.FormulaDigito, TCalcDigFormula::frModulo10);
    EXPECT_EQ(modulo.MultiplicadorInicial, 1);
    EXPECT_EQ(modulo.MultiplicadorFinal, 2);
    EXPECT_EQ(modulo.MultiplicadorAtual, 2);
}

TEST_F(CodigoBarras, NegativeValueIsNotCoded) {
    try {
        codigo(kVencimento, Currency::fromScaled(-1, 2));
        FAIL() << "a negative value was coded";
    } catch (const ErroBoleto& erro) {
        EXPECT_EQ(erro.mensagem(), "Valor do documento negativo não pode constar do código de "
                                   "barras.");
    }
}

// The base layout has no free field of its own: its barcode holds the first 19 characters only,
// and its line the fields those give. Bank 000: 000 9 1327 0000015000 weighs 5x5 + 1x6 + 7x4 +
// 2x5 + 3x6 + 1x7 + 9x8 = 166 = 15 x 11 + 1, digit 1; the field 0009 weighs 9x2 = 18 -> 9,
// digit 1; the empty fields give 0.
TEST(CodigoBarrasBase, WithoutFreeField) {
    TBoleto boleto;
    TTitulo& t = boleto.CriarTituloNaLista();
    t.setVencimento(kVencimento);
    t.setValorDocumento(kValor);
    const QString codigo = boleto.Banco.MontarCodigoBarras(t);
    EXPECT_EQ(codigo, "0009113270000015000");
    EXPECT_EQ(boleto.Banco.MontarLinhaDigitavel(codigo, t), "0009.1 .0 .0 1 13270000015000");
}
