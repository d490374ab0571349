/*
 * Checks what a bank layout answers when it overrides nothing: check digits, code tables, printed
 * fields, remittance pieces and return positions. The fixture installs a test layout whose fp
 * fields can be written directly, then adds a title to the same engine. The layout reads its input
 * from three places: its own sizes, the title passed in, and the engine's Cedente and
 * LayoutRemessa. Tests therefore set those fields first and call the layout afterwards, and
 * several change one field between two calls to show which one decides the result.
 */
#include "slips/engine/Boleto.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>

namespace zudu::slips {
namespace {

using zudu::db::Currency;

// The parse result is dereferenced without a check, so texto has to be a well-formed amount; use
// it with literals only.
Currency valor(const char16_t* texto) {
    return *Currency::parse(texto);
}

class BancoClass : public ::testing::Test {
protected:
    // The order of these members matters, because they are initialised from top to bottom and the
    // three references all point into boleto. A test that installs another layout on this boleto
    // would leave layout no longer naming the current one.
    TBoleto boleto;
    teste::TBancoTeste& layout = boleto.Banco.InstalarBancoClass<teste::TBancoTeste>();
    TTitulo& titulo = boleto.CriarTituloNaLista();
    TCedente& cedente = boleto.Cedente;
};

TEST_F(BancoClass, CheckDigitIsModulo11OfCarteiraAndNossoNumero) {
    layout.fpTamanhoCarteira = 2;
    layout.fpTamanhoMaximoNossoNum = 4;
    titulo.setCarteira(QStringLiteral("26"));
    titulo.setNossoNumero(QStringLiteral("1533"));
    // The calculator is one object kept by the layout, so settings survive between calls.
    // CalcularDigitoVerificador has to put modulo 11 back: with this leftover formula the products
    // 6, 9, 20, 5, 36 and 14 would have their digits added, giving 36 and the digit 4 instead of
    // 9.
    layout.Modulo().FormulaDigito = TCalcDigFormula::frModulo10; // left by an earlier user
    EXPECT_EQ(layout.CalcularDigitoVerificador(titulo), "9");
    EXPECT_EQ(layout.Modulo().Documento, "261533");

    // An initial multiplier above the final one makes the weights run downwards from 9, starting
    // at the rightmost digit.
    layout.fpModuloMultiplicadorInicial = 9;
    layout.fpModuloMultiplicadorFinal = 2;
    titulo.setCarteira(QStringLiteral("1"));
    titulo.setNossoNumero(QStringLiteral("2345")); // "01" + "2345": 5x9+4x8+3x7+2x6+1x5+0x4
    // The carteira "1" is first filled to its two places. The sum is 115, the remainder by 11 is
    // 5, and 11 - 5 gives 6.
    EXPECT_EQ(layout.CalcularDigitoVerificador(titulo), "6");
    EXPECT_EQ(layout.Modulo().SomaDigitos(), 115);
    EXPECT_EQ(layout.CalcularTamMaximoNossoNumero(QStringLiteral("1")), 4);
}

TEST_F(BancoClass, BaseAnswersOfTheBankTables) {
    EXPECT_EQ(layout.LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
    // The base answer is the ordinal itself as text, so the order of TTipoDesconto is part of the
    // result.
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(layout.TipoDescontoToString(static_cast<TTipoDesconto>(i)), QString::number(i));
    const auto tipo = TTipoOcorrencia::toRetornoLiquidado;
    EXPECT_EQ(layout.TipoOcorrenciaToDescricao(tipo), "");
    EXPECT_EQ(layout.CodOcorrenciaToTipo(6), TTipoOcorrencia::toRemessaRegistrar);
    EXPECT_EQ(layout.TipoOCorrenciaToCod(tipo), "");
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(tipo, 3), "");
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(tipo, QStringLiteral("A3")), "");
    EXPECT_EQ(layout.CompOcorrenciaOutrosDadosToDescricao(
                  TComplementoOcorrenciaOutrosDados::TCompJurosDia),
              "");
    EXPECT_EQ(
        layout.CompOcorrenciaOutrosDadosToCodigo(TComplementoOcorrenciaOutrosDados::TCompJurosDia),
        "");
    // The base layout has no code table of its own, yet the remittance direction still answers
    // with usable values: toRemessaRegistrar for a code and "01" for a type, where the
    // descriptions above are empty.
    EXPECT_EQ(layout.CodOcorrenciaToTipoRemessa(2), TTipoOcorrencia::toRemessaRegistrar);
    EXPECT_EQ(layout.TipoOcorrenciaToCodRemessa(TTipoOcorrencia::toRemessaBaixar), "01");
    EXPECT_EQ(layout.MontarCampoLivreCodigoBarras(titulo), "");
    QStringList remessa;
    layout.GerarRegistroTransacao400(titulo, remessa);
    // The base layout adds no line at all, not even an empty one, so the caller's list stays as it
    // was.
    EXPECT_TRUE(remessa.isEmpty());
    EXPECT_EQ(layout.GerarRegistroTransacao240(titulo), "");
}

TEST_F(BancoClass, PrintedFields) {
    cedente.setAgencia(QStringLiteral("123"));
    cedente.AgenciaDigito = QStringLiteral("4");
    cedente.setConta(QStringLiteral("12345"));
    cedente.ContaDigito = QStringLiteral("6");
    layout.fpTamanhoCarteira = 2;
    titulo.setCarteira(QStringLiteral("9"));
    titulo.setNossoNumero(QStringLiteral("77"));
    // Agency and account appear at the layout's sizes, 4 and 10 by default, so "123" prints as
    // 0123 and "12345" as 0000012345; each check digit follows its hyphen.
    EXPECT_EQ(layout.MontarCampoCodigoCedente(titulo), "0123-4/0000012345-6");
    EXPECT_EQ(layout.MontarCampoCarteira(titulo), "09");
    EXPECT_EQ(layout.MontarCampoNossoNumero(titulo), "0000000077");
}

TEST_F(BancoClass, EspecieDocCodesForBothLayouts) {
    const struct {
        const char* especie;
        const char* cnab400;
        const char* cnab240;
    } tabela[] = {
        {"CH", "CH", "01"},   {"DM", "01", "02"},   {"DMI", "DMI", "03"}, {"DS", "12", "04"},
        {"DSI", "DSI", "05"}, {"DR", "DR", "06"},   {"LC", "10", "07"},   {"NCC", "NCC", "08"},
        {"NCE", "NCE", "09"}, {"NCI", "NCI", "10"}, {"NCR", "NCR", "11"}, {"NP", "02", "12"},
        {"NPR", "NPR", "13"}, {"TM", "TM", "14"},   {"TS", "TS", "15"},   {"NS", "03", "16"},
        {"RC", "RC", "17"},   {"FAT", "FAT", "18"}, {"ND", "11", "19"},   {"AP", "AP", "20"},
        {"ME", "ME", "21"},   {"PC", "PC", "22"},   {"NF", "NF", "23"},   {"DD", "DD", "24"},
        {"CPR", "CPR", "25"}, {"CS", "04", "99"},   {"REC", "05", "99"},  {"OU", "99", "99"},
        {"XX", "XX", "99"},   {"dm", "01", "02"},   {"ncc", "ncc", "08"},
    };
    // Both columns are checked on the same title, as LayoutRemessa alone picks the table. The two
    // treat unknown kinds differently: c400 passes the text through untouched, so XX stays XX,
    // while c240 answers 99. Matching ignores case, but text passed through keeps its own, so
    // "ncc" gives "ncc" in c400 and 08 in c240.
    for (const auto& linha : tabela) {
        SCOPED_TRACE(linha.especie);
        titulo.EspecieDoc = QString::fromLatin1(linha.especie);
        boleto.LayoutRemessa = TLayoutRemessa::c400;
        EXPECT_EQ(layout.EspecieDocToCodigo(titulo), linha.cnab400);
        boleto.LayoutRemessa = TLayoutRemessa::c240;
        EXPECT_EQ(layout.EspecieDocToCodigo(titulo), linha.cnab240);
    }
}

TEST_F(BancoClass, SmallConversionTables) {
    // These arrays are indexed by enum ordinal, so reordering an enum breaks them. The payer's
    // table gives 99 for both of the last two kinds, while the guarantor's keeps them apart as 9
    // and 0.
    const char* sacado[] = {"01", "02", "99", "99"};
    const char* avalista[] = {"1", "2", "9", "0"};
    for (int i = 0; i < 4; ++i) {
        titulo.Sacado.Pessoa = static_cast<TPessoa>(i);
        titulo.Sacado.SacadoAvalista.Pessoa = static_cast<TPessoa>(i);
        EXPECT_EQ(layout.PessoaSacadoToCodigo(titulo), sacado[i]) << i;
        EXPECT_EQ(layout.PessoaAvalistaToCodigo(titulo), avalista[i]) << i;
    }
    const char* envio[] = {"2", "1", "1"};
    for (int i = 0; i < 3; ++i) {
        titulo.CarteiraEnvio = static_cast<TCarteiraEnvio>(i);
        EXPECT_EQ(layout.CarteiraEnvioToCodigo(titulo), envio[i]) << i;
    }
    // Only the first five ordinals have a code of their own; the remaining four fall back to "1".
    const char* carac[] = {"1", "2", "3", "4", "5", "1", "1", "1", "1"};
    for (int i = 0; i < 9; ++i) {
        titulo.CaracTitulo = static_cast<TCaracTitulo>(i);
        EXPECT_EQ(layout.CaracTituloToCodigo(titulo), carac[i]) << i;
    }
    // The codes do not follow the ordinals all the way: ordinals 4 and 5 jump to 7 and 8, and the
    // last returns to 0.
    const char* negativacao[] = {"0", "1", "2", "3", "7", "8", "0"};
    for (int i = 0; i < 7; ++i) {
        titulo.CodigoNegativacao = static_cast<TCodigoNegativacao>(i);
        EXPECT_EQ(layout.CodigoNegativacaoToCodigo(titulo), negativacao[i]) << i;
    }
    EXPECT_EQ(layout.TipoDiasProtestoToCodigo(titulo), "1");
    titulo.setTipoDiasProtesto(TTipoDiasIntrucao::diUteis);
    EXPECT_EQ(layout.TipoDiasProtestoToCodigo(titulo), "2");
    EXPECT_EQ(layout.AceiteToCodigo(titulo), "N");
    titulo.Aceite = TAceiteTitulo::atSim;
    EXPECT_EQ(layout.AceiteToCodigo(titulo), "A");

    // Without any setting the beneficiary counts as a company, code 2; pFisica turns it into 1.
    EXPECT_EQ(layout.TipoInscricaoCedenteToCodigo(), "2");
    cedente.TipoInscricao = TPessoaCedente::pFisica;
    EXPECT_EQ(layout.TipoInscricaoCedenteToCodigo(), "1");
    const char* respon[] = {"2", "1", "4", "5", "2"};
    for (int i = 0; i < 5; ++i) {
        cedente.ResponEmissao = static_cast<TResponEmissao>(i);
        EXPECT_EQ(layout.ResponEmissaoToCodigo(), respon[i]) << i;
    }
}

TEST_F(BancoClass, InterestDiscountAndFineCodesLookAtTheAmounts) {
    // No interest amount has been set yet, and that alone decides the code: "3" comes out before
    // CodigoMoraJuros is looked at.
    EXPECT_EQ(layout.CodigoMoraJurosToCodigo(titulo), "3");
    titulo.ValorMoraJuros = valor(u"0.33");
    const char* juros[] = {"1", "2", "1", "2", "1"};
    for (int i = 0; i < 5; ++i) {
        titulo.CodigoMoraJuros = static_cast<TCodigoJuros>(i);
        EXPECT_EQ(layout.CodigoMoraJurosToCodigo(titulo), juros[i]) << i;
    }
    titulo.setCodigoMora(QStringLiteral("1"));
    EXPECT_EQ(layout.CodigoMoraJurosToCodigo(titulo), "1");

    EXPECT_EQ(layout.TipoDescontoToCodigo(titulo), "0");
    titulo.TipoDesconto = TTipoDesconto::tdPercentualAteDataInformada;
    // A discount kind without an amount still counts as no discount. Only once ValorDesconto is
    // filled does the kind choose between 2 for a percentage and 1 for a fixed value.
    EXPECT_EQ(layout.TipoDescontoToCodigo(titulo), "0");
    titulo.ValorDesconto = valor(u"5");
    EXPECT_EQ(layout.TipoDescontoToCodigo(titulo), "2");
    titulo.TipoDesconto = TTipoDesconto::tdValorFixoAteDataInformada;
    EXPECT_EQ(layout.TipoDescontoToCodigo(titulo), "1");

    EXPECT_EQ(layout.MultaToCodigo(titulo), "0");
    titulo.PercentualMulta = 2;
    EXPECT_EQ(layout.MultaToCodigo(titulo), "2");
}

TEST_F(BancoClass, DateFieldsOrZeros) {
    const QString f = QStringLiteral("ddmmyyyy");
    titulo.setVencimento(QDate(2026, 1, 31));
    titulo.DataMoraJuros = QDate(2026, 2, 1);
    titulo.DataDesconto = QDate(2026, 1, 20);
    // All three amounts are still zero, so the dates set above are ignored and the field is filled
    // with zeros to the length of the format.
    EXPECT_EQ(layout.DataMoraJurosToTexto(titulo, f), "00000000");
    EXPECT_EQ(layout.DataDescontoToTexto(titulo, f), "00000000");
    EXPECT_EQ(layout.DataMultaToTexto(titulo, f), "00000000");
    titulo.ValorMoraJuros = valor(u"0.10");
    titulo.ValorDesconto = valor(u"1");
    titulo.PercentualMulta = 2;
    EXPECT_EQ(layout.DataMoraJurosToTexto(titulo, f), "01022026");
    EXPECT_EQ(layout.DataDescontoToTexto(titulo, QStringLiteral("ddmmyy")), "200126");
    // DataMulta has not been given, so the fine starts one day after the due date, 31 January plus
    // one. An explicit date, as set next, takes precedence.
    EXPECT_EQ(layout.DataMultaToTexto(titulo, f), "01022026"); // the day after the due date
    titulo.DataMulta = QDate(2026, 2, 5);
    EXPECT_EQ(layout.DataMultaToTexto(titulo, f), "05022026");
    // Interest has no such fallback: with an amount but no date the field is zeros, although the
    // due date is known.
    titulo.DataMoraJuros = QDate();
    EXPECT_EQ(layout.DataMoraJurosToTexto(titulo, f), "00000000");
}

TEST_F(BancoClass, InterestAmountWithTheLayoutDecimals) {
    // The amount is scaled by 10 to the power casas, rounded and zero-filled on the left. Exact
    // halves go to the even neighbour, so with no decimals 2.5 becomes 2 and 3.5 becomes 4; 0.3333
    // with three decimals gives 333. A result wider than the field loses its last digits: 123456
    // in four places is 1234.
    const struct {
        int casas;
        const char16_t* juros;
        int largura;
        const char* esperado;
    } casos[] = {
        {2, u"0.33", 15, "000000000000033"}, {0, u"2.5", 3, "002"},      {0, u"3.5", 3, "004"},
        {3, u"0.3333", 5, "00333"},          {2, u"1234.56", 4, "1234"}, // leftmost kept
        {12, u"0.33", 5, "00033"}, // a factor that does not fit: cents
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        layout.fpCasasDecimaisMoraJuros = c.casas;
        titulo.ValorMoraJuros = valor(c.juros);
        EXPECT_EQ(layout.FormatarMoraJuros(c.largura, titulo), c.esperado);
    }
}

TEST_F(BancoClass, NossoNumeroForTheRemittance) {
    // A title without a number yields an empty text, not a row of zeros, together with the digit
    // 0.
    auto nr = layout.MontarNossoNumeroRemessa(titulo);
    EXPECT_EQ(nr.NossoNumero, "");
    EXPECT_EQ(nr.Digito, "0");

    titulo.setNossoNumero(QStringLiteral("261533"));
    nr = layout.MontarNossoNumeroRemessa(titulo);
    // The number is filled to the 10 places of the base layout. The added zeros contribute nothing
    // to the modulo 11 sum, which stays 90, so the digit is 9 as for the bare 261533.
    EXPECT_EQ(nr.NossoNumero, "0000261533");
    EXPECT_EQ(nr.Digito, "9");

    // When the bank issues the slip it also assigns the number, so the title's own 261533 is
    // replaced by zeros at full width and the digit becomes 0.
    cedente.ResponEmissao = TResponEmissao::tbBancoEmite;
    nr = layout.MontarNossoNumeroRemessa(titulo);
    EXPECT_EQ(nr.NossoNumero, "0000000000");
    EXPECT_EQ(nr.Digito, "0");
}

class LayoutCancelaProtesto : public teste::TBancoTeste {
public:
    using TBancoTeste::TBancoTeste;
    // Gives the protest cancellation a code of its own. MontarInstrucoesProtestoBaixa asks for
    // this code, and "31" is what leads it to the 9999 answer.
    QString TipoOcorrenciaToCodRemessa(TTipoOcorrencia tipo) override {
        return tipo == TTipoOcorrencia::toRemessaCancelarInstrucaoProtesto ? QStringLiteral("31")
                                                                           : QStringLiteral("01");
    }
};

TEST_F(BancoClass, ProtestOrWriteOffInstruction) {
    const QDate vencimento(2026, 1, 9);
    // The expected text is two pairs of digits. With a protest date the first pair is Instrucao1,
    // or 06 when that is empty or 00, and the second is the days after the due date. A write-off
    // date gives 02 and its days, and with neither date both instructions are zero-filled to two
    // places. Each pair keeps its leftmost two characters, so 150 days become 15 and the
    // instruction 123 becomes 12.
    const struct {
        const char* nome;
        const char* inst1;
        const char* inst2;
        int protesto, baixa; // days after the due date, 0 = no date
        bool cancelaProtesto;
        const char* esperado;
    } casos[] = {
        {"protesto com 00", "00", "", 5, 0, false, "0605"},
        {"protesto sem instrucao", "", "", 5, 0, false, "0605"},
        {"protesto com instrucao", "9", "", 5, 0, false, "0905"},
        {"mais de 99 dias", "", "", 150, 0, false, "0615"},
        {"instrucao longa", "123", "", 5, 0, false, "1205"},
        {"protesto no vencimento", "1", "2", 0, 0, false, "0102"},
        {"cancela protesto", "1", "2", 0, 12, true, "9999"},
        {"baixa", "1", "2", 0, 12, false, "0212"},
        {"nada", "1", "2", 0, 0, false, "0102"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TBoleto b;
        // Only the chosen branch runs, so exactly one layout is installed per engine. The two
        // results share a type because LayoutCancelaProtesto derives from TBancoTeste; a layout
        // outside that hierarchy would not compile here.
        auto& l = c.cancelaProtesto ? b.Banco.InstalarBancoClass<LayoutCancelaProtesto>()
                                    : b.Banco.InstalarBancoClass<teste::TBancoTeste>();
        TTitulo& t = b.CriarTituloNaLista();
        t.setVencimento(vencimento);
        t.Instrucao1 = QString::fromLatin1(c.inst1);
        t.Instrucao2 = QString::fromLatin1(c.inst2);
        t.setDataProtesto(c.protesto ? vencimento.addDays(c.protesto) : QDate());
        t.DataBaixa = c.baixa ? vencimento.addDays(c.baixa) : QDate();
        // Set for every case, so the occurrence alone does not bring 9999: "baixa" has the same
        // dates as "cancela protesto" and differs only in the layout's code.
        t.OcorrenciaOriginal.Tipo = TTipoOcorrencia::toRemessaCancelarInstrucaoProtesto;
        EXPECT_EQ(l.MontarInstrucoesProtestoBaixa(t), c.esperado);
    }
}

TEST_F(BancoClass, ReturnPositionsAndHeaderHooks) {
    layout.fpTamanhoConta = 8;
    layout.fpTamanhoMaximoNossoNum = 12;
    // The return sizes simply follow the layout's own. The two positions depend on LayoutRemessa
    // instead, and move from 71 and 22 to 46 and 39 once c240 is chosen.
    EXPECT_EQ(layout.TamanhoContaRetorno(), 8);
    EXPECT_EQ(layout.TamanhoNossoNumeroRetorno(), 12);
    EXPECT_EQ(layout.PosicaoNossoNumeroRetorno(), 71);
    EXPECT_EQ(layout.PosicaoCarteiraRetorno(), 22);
    boleto.LayoutRemessa = TLayoutRemessa::c240;
    EXPECT_EQ(layout.PosicaoNossoNumeroRetorno(), 46);
    EXPECT_EQ(layout.PosicaoCarteiraRetorno(), 39);

    cedente.Convenio = QStringLiteral("1234");
    EXPECT_EQ(layout.FormatarConvenio(20), "00000000000000001234");
    // Empty digits are not left empty, since a fixed-width record needs one character in each
    // place: the agency and account digits become 0, the joint digit a blank.
    EXPECT_EQ(layout.FormatarAgenciaDigito(), "0");
    EXPECT_EQ(layout.FormatarContaDigito(), "0");
    EXPECT_EQ(layout.FormatarDigitoAgenciaConta(), " ");
    cedente.AgenciaDigito = QStringLiteral("X");
    cedente.ContaDigito = QStringLiteral("75");
    cedente.DigitoVerificadorAgenciaConta = QStringLiteral("3");
    EXPECT_EQ(layout.FormatarAgenciaDigito(), "X");
    // The field has room for one character, so of "75" only the first is written.
    EXPECT_EQ(layout.FormatarContaDigito(), "7");
    EXPECT_EQ(layout.FormatarDigitoAgenciaConta(), "3");
    const QString reservado = layout.ReservadoHeader240();
    EXPECT_EQ(reservado.size(), 69);
    // The pieces add up to the full field: 20 blanks, 16 characters of text and 33 blanks make 69.
    EXPECT_EQ(reservado, QString(20, u' ') + "REMESSA-PRODUCAO" + QString(33, u' '));
    EXPECT_EQ(layout.CodigoCedenteHeader240(), "");
}

} // namespace
} // namespace zudu::slips
