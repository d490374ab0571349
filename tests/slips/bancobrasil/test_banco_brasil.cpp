#include "slips/banks/BancoBrasil.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"

#include <gtest/gtest.h>

using namespace zudu::slips;
using zudu::db::Currency;

namespace {

// Beneficiary of every case: agency 3064-2, account 12345-6 (stored in 12 digits); titles due
// 15/01/2026 (factor 1327) for R$ 150,00.
class BancoBrasil : public ::testing::Test {
protected:
    void SetUp() override {
        boleto.Banco.setTipoCobranca(TTipoCobranca::cobBancoDoBrasil);
        boleto.Cedente.setAgencia(QStringLiteral("3064"));
        boleto.Cedente.AgenciaDigito = QStringLiteral("2");
        boleto.Cedente.setConta(QStringLiteral("12345"));
        boleto.Cedente.ContaDigito = QStringLiteral("6");
    }

    TTitulo& titulo(const QString& convenio, const QString& carteira, const QString& nossoNumero) {
        boleto.Cedente.Convenio = convenio;
        TTitulo& t = boleto.CriarTituloNaLista();
        t.setVencimento(QDate(2026, 1, 15));
        t.setValorDocumento(Currency::fromInt(150));
        t.setCarteira(carteira);
        t.setNossoNumero(nossoNumero);
        return t;
    }

    QString mensagemDe(const std::function<void()>& operacao) {
        try {
            operacao();
        } catch (const ErroBoleto& erro) {
            return erro.mensagem();
        }
        return {};
    }

    TBoleto boleto;
};

} // namespace

TEST_F(BancoBrasil, Identity) {
    TBanco& banco = boleto.Banco;
    EXPECT_NE(dynamic_cast<TBancoBrasil*>(&banco.BancoClass()), nullptr);
    EXPECT_EQ(banco.Numero(), 1);
    EXPECT_EQ(banco.Digito(), 9);
    EXPECT_EQ(banco.Nome(), "Banco do Brasil");
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 0);
    EXPECT_EQ(banco.TamanhoAgencia(), 4);
    EXPECT_EQ(banco.TamanhoConta(), 12);
    EXPECT_EQ(banco.TamanhoCarteira(), 2);
    EXPECT_EQ(banco.CodigosMoraAceitos(), "123");
    EXPECT_EQ(banco.TamanhoNumeroDocumento(), 15);
    EXPECT_EQ(banco.LocalPagamento(), "Pagar preferencialmente nas agencias do Banco do Brasil");
    EXPECT_EQ(boleto.Cedente.Conta(), "000000012345");
    EXPECT_EQ(titulo("1234", "9", "1").Carteira(), "09");
}

// How each case is worked out:
// - size: the first row of the rule that matches agreement length A, carteira C and the length
//   N of the number being set (6 with 16/18 and N > 10: 17; 7 with 18 and N > 10: 17; A <= 4: 7;
//   A = 5: 5; A = 6 with 12/15/17/18: 5; other A = 6: 11; A >= 7: 10).
// - composed number: A <= 4: agreement in 4 + number in 7; A = 5 or 6: agreement in 6 + number
//   in 5; A = 7: agreement + rightmost 10; 6 with 16/18 and 17 digits: the number alone.
// - check digit: weights 9, 8, ... 2, 9, ... from the right over the composed number; the
//   remainder of the sum by 11 is the digit, 10 gives "X".
// - barcode: 001 9 1327 0000015000 + free field; modulo 11 with weights 2..9 from the right over
//   those 43 characters, remainders 0, 1 and 10 give 1, others 11 - remainder.
// - line: modulo 10 (weights 2, 1, ... from the right, products by their digits) over positions
//   1-4 + 20-24, 25-34 and 35-44: the digit is 10 - (sum mod 10), 0 for a multiple of 10.
TEST_F(BancoBrasil, NumberCheckDigitBarcodeAndLineByAgreementAndCarteira) {
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* numero;
        int tamanho;
        const char* armazenado;
        const char* digito;
        const char* impresso;
        const char* codigoBarras;
        const char* linha;
    };
    const Caso casos[] = {
        // A = 4: 1234 + 0000055. Digit: 1x7 + 2x8 + 3x9 + 4x2 + 5x8 + 5x9 = 143 = 13 x 11, "0".
        // Free field 12340000055 3064 00012345 17; barcode sum 517 = 47 x 11, digit 1.
        // Line sums 25, 23, 21: digits 5, 7, 9.
        {"1234", "17", "55", 7, "0000055", "0", "12340000055-0",
         "00191132700000150001234000005530640001234517",
         "00191.23405 00005.530647 00012.345179 1 13270000015000"},
        // A = 5: 012345 + 00005. Digit: 1x8 + 2x9 + 3x2 + 4x3 + 5x4 + 5x9 = 109 = 9 x 11 + 10, "X".
        // Free field 01234500005 3064 00012345 17; barcode sum 495 = 45 x 11, digit 1.
        // Line sums 27, 23, 21: digits 3, 7, 9.
        {"12345", "17", "5", 5, "00005", "X", "01234500005-X",
         "00191132700000150000123450000530640001234517",
         "00190.12343 50000.530647 00012.345179 1 13270000015000"},
        // A = 6, carteira 18, short number: size 5, 123456 + 00077. Digit: 1x7 + 2x8 + 3x9 +
        // 4x2 + 5x3 + 6x4 + 7x8 + 7x9 = 216 = 19 x 11 + 7. Free field 12345600077 3064
        // 00012345 18; barcode sum 613 = 55 x 11 + 8, digit 3. Line sums 26, 35, 23: 4, 5, 7.
        {"123456", "18", "77", 5, "00077", "7", "12345600077-7",
         "00193132700000150001234560007730640001234518",
         "00191.23454 60007.730645 00012.345187 3 13270000015000"},
        // A = 6, carteira 18, 11 digits: size 17, the number alone, printed without digit (its
        // digit: sum 252 = 22 x 11 + 10, "X"). Free field 123456 00000012345678901 21; barcode
        // sum 610 = 55 x 11 + 5, digit 6. Line sums 26, 16, 39: 4, 4, 1.
        {"123456", "18", "12345678901", 17, "00000012345678901", "X", "00000012345678901",
         "00196132700000150001234560000001234567890121",
         "00191.23454 60000.001234 45678.901211 6 13270000015000"},
        // A = 6, carteira 16, short number: size 11 when set, so 11 digits are stored, and from
        // then on the rule gives 17: the number alone in 17 (digit: 7x8 + 7x9 = 119 = 10 x 11 +
        // 9). Free field 123456 00000000000000077 21; barcode sum 399 = 36 x 11 + 3, digit 8.
        // Line sums 26, 6, 16: 4, 4, 4.
        {"123456", "16", "77", 11, "00000000077", "9", "00000000000000077",
         "00198132700000150001234560000000000000007721",
         "00191.23454 60000.000004 00000.077214 8 13270000015000"},
        // A = 7: size 10, 1234567 + 0000001234, printed without digit (its digit: 1x9 + 2x2 +
        // 3x3 + 4x4 + 5x5 + 6x6 + 7x7 + 1x6 + 2x7 + 3x8 + 4x9 = 228 = 20 x 11 + 8). Free field
        // 000000 1234567 0000001234 17; barcode sum 439 = 39 x 11 + 10, digit 1.
        // Line sums 11, 26, 22: 9, 4, 8.
        {"1234567", "17", "1234", 10, "0000001234", "8", "12345670000001234",
         "00191132700000150000000001234567000000123417",
         "00190.00009 01234.567004 00001.234178 1 13270000015000"},
        // A = 7, carteira 18, the 17 digits typed with the agreement: size 17, the rightmost 10
        // compose the same number as above. Barcode sum 441 = 40 x 11 + 1, digit 1.
        // Line sums 11, 26, 24: 9, 4, 6.
        {"1234567", "18", "12345670000001234", 17, "12345670000001234", "8", "12345670000001234",
         "00191132700000150000000001234567000000123418",
         "00190.00009 01234.567004 00001.234186 1 13270000015000"},
        // A = 6 with a carteira the bank numbers: size 11, 11 digits stored; the composed number
        // takes their rightmost 5, 123456 + 00077 (digit 7 as in the third case). Free field
        // 12345600077 3064 00012345 11; barcode sum 599 = 54 x 11 + 5, digit 6.
        // Line sums 26, 35, 18: 4, 5, 2.
        {"123456", "11", "77", 11, "00000000077", "7", "12345600077-7",
         "00196132700000150001234560007730640001234511",
         "00191.23454 60007.730645 00012.345112 6 13270000015000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.convenio) + " / " + c.carteira + " / " + c.numero);
        boleto.Cedente.Convenio = c.convenio;
        EXPECT_EQ(boleto.Banco.CalcularTamMaximoNossoNumero(c.carteira, c.numero), c.tamanho);
        const TTitulo& t = titulo(c.convenio, c.carteira, c.numero);
        EXPECT_EQ(t.NossoNumero(), c.armazenado);
        EXPECT_EQ(boleto.Banco.CalcularDigitoVerificador(t), c.digito);
        EXPECT_EQ(boleto.Banco.MontarCampoNossoNumero(t), c.impresso);
        const QString codigo = boleto.Banco.MontarCodigoBarras(t);
        EXPECT_EQ(codigo, c.codigoBarras);
        EXPECT_EQ(boleto.Banco.MontarLinhaDigitavel(codigo, t), c.linha);
    }
}

TEST_F(BancoBrasil, NumberRefusals) {
    EXPECT_EQ(mensagemDe([&] { titulo("", "17", "1"); }),
              "Banco do Brasil requer que o Convênio do Cedente seja informado.");
    EXPECT_EQ(mensagemDe([&] { titulo("1234", "", "1"); }),
              "Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");

    TTitulo& t = titulo("1234567", "17", "1234");
    EXPECT_EQ(mensagemDe([&] { t.setNossoNumero("12345678901"); }),
              "Tamanho Máximo do Nosso Número é: 10");
    EXPECT_EQ(t.NossoNumero(), "0000001234");

    // Set without agreement afterwards: printing and coding ask for it again.
    boleto.Cedente.Convenio.clear();
    EXPECT_EQ(mensagemDe([&] { boleto.Banco.MontarCodigoBarras(t); }),
              "Banco do Brasil requer que o Convênio do Cedente seja informado.");
    EXPECT_EQ(mensagemDe([&] { boleto.Banco.MontarCampoNossoNumero(t); }),
              "Banco do Brasil requer que o Convênio do Cedente seja informado.");
}

// An agreement of 8 characters or more has no barcode of its own: refused instead of coding an
// invalid one. Its number is printed as stored with its digit (0000012345: 5x9 + 4x8 + 3x7 +
// 2x6 + 1x5 = 115 = 10 x 11 + 5).
TEST_F(BancoBrasil, AgreementOfEightCharactersHasNoBarcode) {
    const TTitulo& t = titulo("12345678", "17", "12345");
    EXPECT_EQ(t.NossoNumero(), "0000012345");
    EXPECT_EQ(boleto.Banco.MontarCampoNossoNumero(t), "0000012345-5");
    EXPECT_EQ(mensagemDe([&] { boleto.Banco.MontarCodigoBarras(t); }),
              "Convênio do Banco do Brasil com 8 ou mais caracteres não permite gerar um código "
              "de barras válido.");
}

// A number the bank gives for a six-character agreement that does not fit the 5 places left.
TEST_F(BancoBrasil, StoredNumberTooLongForItsPlaceIsRefused) {
    const TTitulo& t = titulo("123456", "11", "100077");
    EXPECT_EQ(t.NossoNumero(), "00000100077");
    EXPECT_EQ(mensagemDe([&] { boleto.Banco.MontarCodigoBarras(t); }),
              "Nosso Número 00000100077 não cabe nas 5 posições que o Convênio deixa no Banco do "
              "Brasil.");
}

// Letters where the barcode needs digits are refused rather than coded.
TEST_F(BancoBrasil, FreeFieldOfDigitsOnly) {
    const TTitulo& t = titulo("12A4", "17", "55");
    EXPECT_EQ(boleto.Banco.MontarCampoNossoNumero(t).left(11), "12A40000055");
    EXPECT_EQ(mensagemDe([&] { boleto.Banco.MontarCodigoBarras(t); }),
              "Convênio, carteira, agência e conta não formam um código de barras válido do "
              "Banco do Brasil: 12A4000005530640001234517");
}

TEST_F(BancoBrasil, AccountInTheFreeFieldAndInThePrintedBeneficiary) {
    const TTitulo& t = titulo("1234", "17", "55");
    EXPECT_EQ(boleto.Banco.MontarCampoCodigoCedente(t), "3064-2/12345-6");

    boleto.Cedente.setConta(QStringLiteral("000012345678"));
    EXPECT_EQ(boleto.Banco.MontarCampoCodigoCedente(t), "3064-2/12345678-6");
    EXPECT_EQ(boleto.Banco.MontarCodigoBarras(t).mid(19), "12340000055306412345678"
                                                          "17");

    // Ten digits: beyond a 32-bit integer and beyond the 8 places of the free field.
    boleto.Cedente.setConta(QStringLiteral("9876543210"));
    EXPECT_EQ(boleto.Banco.MontarCampoCodigoCedente(t), "3064-2/9876543210-6");
    EXPECT_EQ(mensagemDe([&] { boleto.Banco.MontarCodigoBarras(t); }),
              "Conta do Cedente com mais de 8 dígitos não cabe no código de barras do Banco do "
              "Brasil.");
}

TEST_F(BancoBrasil, PrintedCarteira) {
    const TTitulo& t = titulo("1234", "17", "55");
    EXPECT_EQ(boleto.Banco.MontarCampoCarteira(t), "17");
    boleto.Cedente.Modalidade = QStringLiteral("019");
    EXPECT_EQ(boleto.Banco.MontarCampoCarteira(t), "17/019");
}
