/*
 * Exercises a slip title, its engine and its printer through their public setters, with googletest
 * cases and exact expected texts, dates and amounts. The title asks the engine for the current
 * bank layout, so tests swap in a layout of their own to change widths, accepted codes and texts.
 * Refused input is checked twice over: the message raised, and the earlier value still in place.
 * The last tests cover the two-way link between engine and printer and the positions of titles in
 * the list. Several setters depend on what was set before, so the order of calls inside a test is
 * part of what it checks.
 */
#include "slips/engine/Boleto.h"
#include "slips/engine/BoletoImpressor.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>

namespace zudu::slips {
namespace {

using teste::mensagemDeErro;
using zudu::db::Currency;

// The parse result is dereferenced unchecked, so pass only literals that are valid amounts.
Currency valor(const char16_t* texto) {
    return *Currency::parse(texto);
}

// Records what the facade asks the layout for the largest nosso numero.
class LayoutTamanhoNossoNumero : public teste::TBancoTeste {
public:
    using TBancoTeste::TBancoTeste;
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                     const QString& Convenio) override {
        // Each call overwrites the last record, so a test must read it before setting another
        // number.
        argumentos = {Carteira, NossoNumero, Convenio};
        return Carteira == u"17" ? 7 : TBancoClass::CalcularTamMaximoNossoNumero(Carteira);
    }
    QStringList argumentos;
};

// A printer that logs calls instead of producing a PDF. Imprimir runs the base first, so a print
// the base refuses by throwing leaves no entry; GerarPDF skips the base and its checks altogether.
class ImpressorTeste : public TBoletoImpressorClass {
public:
    void Imprimir() override {
        TBoletoImpressorClass::Imprimir();
        registrar(QStringLiteral("imprimir"));
    }
    void GerarPDF() override { registrar(QStringLiteral("pdf")); }
    QStringList chamadas;
    QList<int> indices;
    bool falhar = false;

private:
    // Copies the index while the call is running, because the title's output methods put it back
    // to -1 afterwards. The throw comes after both appends, so a failing call is still on record.
    void registrar(const QString& chamada) {
        chamadas << chamada;
        indices << IndiceImprimirIndividual;
        if (falhar)
            throw ErroBoleto(QStringLiteral("falhou"));
    }
};

class Titulo : public ::testing::Test {
protected:
    // Runs after the member initialisers, so `titulo` already exists when the fixed clock is set.
    // A test of clock-dependent defaults must create another title.
    Titulo() { boleto.setRelogio(relogio); }
    // What ChecarDadosObrigatorios requires before any output.
    void preencherCedente() {
        boleto.Cedente.Nome = QStringLiteral("Cedente");
        boleto.Cedente.setConta(QStringLiteral("123"));
        boleto.Cedente.ContaDigito = QStringLiteral("1");
        boleto.Cedente.setAgencia(QStringLiteral("45"));
        boleto.Cedente.AgenciaDigito = QStringLiteral("6");
    }
    // Declared before `boleto` and therefore destroyed after it, so the engine never outlives its
    // clock.
    teste::RelogioFixo relogio{QDateTime(QDate(2026, 1, 8), QTime(9, 30))};
    TBoleto boleto;
    // Index 0 of the list. Tests keep using this reference after adding more titles, so the list
    // must not move existing ones.
    TTitulo& titulo = boleto.CriarTituloNaLista();
};

TEST_F(Titulo, StartsFromTheEngineAndItsBeneficiary) {
    // These settings change after `titulo` was created. Only the new title picks them up; the last
    // two expectations show that the first one keeps what it took at its own creation.
    boleto.Cedente.ResponEmissao = TResponEmissao::tbBancoEmite;
    boleto.Cedente.CaracTitulo = TCaracTitulo::tcVinculada;
    boleto.Banco.setLocalPagamento(QStringLiteral("Em qualquer banco"));
    TTitulo& t = boleto.CriarTituloNaLista();
    EXPECT_EQ(&t.Boleto(), &boleto);
    EXPECT_EQ(boleto.ListadeBoletos.Count(), 2);
    EXPECT_EQ(&boleto.ListadeBoletos[1], &t);
    EXPECT_EQ(t.LocalPagamento, "Em qualquer banco");
    EXPECT_EQ(t.DataProcessamento, relogio.now());
    EXPECT_EQ(t.CarteiraEnvio, TCarteiraEnvio::tceBanco);
    EXPECT_EQ(t.CaracTitulo, TCaracTitulo::tcVinculada);
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(t.CodigoGeracao(), "2");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TTipoOcorrencia::toRemessaRegistrar);
    EXPECT_EQ(titulo.CarteiraEnvio, TCarteiraEnvio::tceCedente);
    EXPECT_EQ(titulo.LocalPagamento, "Pagar preferencialmente nas agencias do Não definido");
}

TEST_F(Titulo, NossoNumeroKeepsDigitsZeroFilledToTheBankMaximum) {
    // The dash is dropped, leaving "123", which is filled to ten digits. Eleven digits are refused
    // rather than cut, and the stored number survives.
    titulo.setNossoNumero(QStringLiteral("12-3"));
    EXPECT_EQ(titulo.NossoNumero(), "0000000123");
    EXPECT_EQ(mensagemDeErro([&] { titulo.setNossoNumero(QStringLiteral("12345678901")); }),
              "Tamanho Máximo do Nosso Número é: 10");
    EXPECT_EQ(titulo.NossoNumero(), "0000000123");
    titulo.setNossoNumero(QStringLiteral("1234567890"));
    EXPECT_EQ(titulo.NossoNumero(), "1234567890");
}

TEST_F(Titulo, NossoNumeroMaximumDependsOnCarteiraSetBefore) {
    auto& layout = boleto.Banco.InstalarBancoClass<LayoutTamanhoNossoNumero>();
    layout.fpTamanhoCarteira = 2;
    boleto.Cedente.Convenio = QStringLiteral("1234");
    // Must come before the number: carteira 17 makes the layout answer 7. "5.5" then reaches the
    // layout as "55", already stripped but not yet filled, and is stored as "0000055".
    titulo.setCarteira(QStringLiteral("17"));
    titulo.setNossoNumero(QStringLiteral("5.5"));
    EXPECT_EQ(titulo.NossoNumero(), "0000055");
    EXPECT_EQ(layout.argumentos, QStringList({"17", "55", "1234"}));
    EXPECT_EQ(mensagemDeErro([&] { titulo.setNossoNumero(QStringLiteral("12345678")); }),
              "Tamanho Máximo do Nosso Número é: 7");
}

TEST_F(Titulo, CarteiraIsZeroFilledToTheBankSize) {
    auto& layout = boleto.Banco.InstalarBancoClass<teste::TBancoTeste>();
    // Text is trimmed, then filled or cut to the size: " 7 " gives "07" and "123" keeps its first
    // two characters. A lone "0" stays unfilled, and size 0 gives an empty text.
    const struct {
        int tamanho;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {2, "9", "09"},   {2, "SR", "SR"}, {2, "123", "12"}, {2, "0", "0"},
        {2, " 7 ", "07"}, {3, "9", "009"}, {0, "9", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        layout.fpTamanhoCarteira = c.tamanho;
        // Puts another value in place first, so a case can't pass on what the previous one left
        // behind.
        titulo.setCarteira(QStringLiteral("x"));
        titulo.setCarteira(QString::fromLatin1(c.valor));
        EXPECT_EQ(titulo.Carteira(), c.esperado);
    }
}

TEST_F(Titulo, InterestAndGenerationCodesMustBeAcceptedByTheBank) {
    const QString moraRecusada = "Código de Mora/Juros informado não é permitido para este banco!";
    EXPECT_EQ(mensagemDeErro([&] { titulo.setCodigoMora(QStringLiteral("3")); }), moraRecusada);
    EXPECT_EQ(titulo.CodigoMora(), "");
    titulo.setCodigoMora(QStringLiteral("2"));
    titulo.setCodigoMora(QStringLiteral("2"));
    EXPECT_EQ(titulo.CodigoMora(), "2");
    // Empty is the initial value, yet it can't be set again: it goes through the same check as a
    // code, and "2" stays.
    EXPECT_EQ(mensagemDeErro([&] { titulo.setCodigoMora(QString()); }), moraRecusada);
    EXPECT_EQ(titulo.CodigoMora(), "2");

    auto& layout = boleto.Banco.InstalarBancoClass<teste::TBancoTeste>();
    // The check reads the layout installed at the time of the call, so "3", refused above, now
    // passes.
    layout.fpCodigosMoraAceitos = QStringLiteral("123");
    titulo.setCodigoMora(QStringLiteral("3"));
    EXPECT_EQ(titulo.CodigoMora(), "3");

    titulo.setCodigoGeracao(QStringLiteral("7"));
    EXPECT_EQ(titulo.CodigoGeracao(), "7");
    EXPECT_EQ(mensagemDeErro([&] { titulo.setCodigoGeracao(QStringLiteral("A")); }),
              "Código de Geração Inválido!");
    EXPECT_EQ(mensagemDeErro([&] { titulo.setCodigoGeracao(QString()); }),
              "Código de Geração Inválido!");
    EXPECT_EQ(titulo.CodigoGeracao(), "7");
}

TEST_F(Titulo, DocumentValueRoundsToTheEvenCentAndMustFitTheBarcode) {
    // Ties go to the even cent: 10.125 falls to 10.12, 10.135 rises to 10.14, and negatives mirror
    // this. 10.1251 is past the tie and goes up. The last row must remain the largest amount,
    // because the loop after this one expects it to be still stored.
    const struct {
        const char16_t* valor;
        const char16_t* esperado;
    } casos[] = {
        {u"10.125", u"10.12"},   {u"10.135", u"10.14"},
        {u"-10.125", u"-10.12"}, {u"10.1251", u"10.13"},
        {u"10.1249", u"10.12"},  {u"-10.135", u"-10.14"},
        {u"0.005", u"0.00"},     {u"99999999.99", u"99999999.99"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.valor).toStdString());
        titulo.setValorDocumento(valor(c.valor));
        EXPECT_EQ(titulo.ValorDocumento(), valor(c.esperado));
    }
    // 99999999.995 is a tie whose even neighbour is 100000000.00, one cent over the limit. The
    // negative amount shows that size counts, not sign.
    for (const char16_t* grande : {u"100000000.00", u"99999999.995", u"-100000000"}) {
        SCOPED_TRACE(QString::fromUtf16(grande).toStdString());
        EXPECT_EQ(mensagemDeErro([&] { titulo.setValorDocumento(valor(grande)); }),
                  "Valor do documento acima do limite do código de barras (R$ 99.999.999,99)");
        EXPECT_EQ(titulo.ValorDocumento(), valor(u"99999999.99"));
    }
}

// 9 January 2026 is a Friday.
const QDate kSexta(2026, 1, 9);

TEST_F(Titulo, ProtestDaysCountCalendarOrWorkingDays) {
    // From Friday the 9th to Wednesday the 14th there are 5 calendar days but 3 working days (12,
    // 13, 14). A Saturday moves to Monday only when counting working days. A date before the due
    // date gives a positive count: the 4th is 5 days away.
    const struct {
        TTipoDiasIntrucao tipo;
        QDate protesto;
        QDate guardada;
        int dias;
    } casos[] = {
        {TTipoDiasIntrucao::diUteis, QDate(2026, 1, 14), QDate(2026, 1, 14), 3},
        {TTipoDiasIntrucao::diCorridos, QDate(2026, 1, 14), QDate(2026, 1, 14), 5},
        {TTipoDiasIntrucao::diUteis, QDate(2026, 1, 10), QDate(2026, 1, 12), 1}, // Saturday
        {TTipoDiasIntrucao::diCorridos, QDate(2026, 1, 10), QDate(2026, 1, 10), 1},
        {TTipoDiasIntrucao::diCorridos, QDate(2026, 1, 4), QDate(2026, 1, 4), 5}, // before
        {TTipoDiasIntrucao::diUteis, QDate(2026, 1, 23), QDate(2026, 1, 23), 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.protesto.toString().toStdString());
        // A new title for each row, so no day type or date carries over from the row before.
        TTitulo& t = boleto.CriarTituloNaLista();
        t.setTipoDiasProtesto(c.tipo);
        t.setVencimento(kSexta);
        t.setDataProtesto(c.protesto);
        EXPECT_EQ(t.DataProtesto(), c.guardada);
        EXPECT_EQ(t.DiasDeProtesto(), c.dias);
        EXPECT_EQ(t.DiasDeNegativacao(), 0);
    }
}

TEST_F(Titulo, ProtestDateFollowsTheDaysAndTheDueDate) {
    titulo.setDataProtesto(QDate(2026, 1, 14)); // no due date yet: nothing to count from
    EXPECT_EQ(titulo.DiasDeProtesto(), 0);
    titulo.setVencimento(kSexta);
    EXPECT_EQ(titulo.DiasDeProtesto(), 5);
    titulo.setVencimento(kSexta.addDays(-2)); // the date stays, the days follow
    EXPECT_EQ(titulo.DataProtesto(), QDate(2026, 1, 14));
    EXPECT_EQ(titulo.DiasDeProtesto(), 7);

    // From here the number of days leads and the date follows: the 7th plus 3 is Saturday the
    // 10th, which calendar counting allows.
    titulo.setDiasDeProtesto(3);
    EXPECT_EQ(titulo.DataProtesto(), QDate(2026, 1, 10));
    // Changing the type keeps the 3 days and recomputes the date: 8, 9, then Monday the 12th.
    titulo.setTipoDiasProtesto(TTipoDiasIntrucao::diUteis); // Wednesday + 3 working days
    EXPECT_EQ(titulo.DataProtesto(), QDate(2026, 1, 12));
    EXPECT_EQ(titulo.DiasDeProtesto(), 3);

    titulo.setTipoDiasNegativacao(TTipoDiasIntrucao::diUteis);
    // Six working days after the 7th are 8, 9, 12, 13, 14 and 15. This pair of date and days is
    // separate from the protest pair, which the last expectation finds unchanged.
    titulo.setDiasDeNegativacao(6);
    EXPECT_EQ(titulo.DataNegativacao(), QDate(2026, 1, 15));
    titulo.setDataNegativacao(QDate(2026, 1, 17)); // a Saturday moves to Monday
    EXPECT_EQ(titulo.DataNegativacao(), QDate(2026, 1, 19));
    EXPECT_EQ(titulo.DiasDeNegativacao(), 8);
    EXPECT_EQ(titulo.DataProtesto(), QDate(2026, 1, 12));
}

TEST_F(Titulo, InstallmentsAreCheckedOnlyForACarnePrinter) {
    // Installment 3 of 2 is accepted here because no printer is linked yet.
    titulo.setParcela(3);
    titulo.setTotalParcelas(2);
    ImpressorTeste impressor;
    impressor.LayOut = TBolLayOut::lCarne;
    boleto.setImpressor(&impressor);
    EXPECT_EQ(mensagemDeErro([&] { titulo.setParcela(4); }),
              "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
    EXPECT_EQ(mensagemDeErro([&] { titulo.setTotalParcelas(1); }),
              "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
    EXPECT_EQ(titulo.Parcela(), 3);
    EXPECT_EQ(titulo.TotalParcelas(), 2);
    // The total has to grow first, as installment 5 would be refused against a total of 2.
    // Equality passes: 5 of 5 is valid.
    titulo.setTotalParcelas(5);
    titulo.setParcela(5);
    EXPECT_EQ(titulo.Parcela(), 5);
}

TEST_F(Titulo, OccurrenceTextsComeFromTheCurrentLayout) {
    class LayoutOcorrencias : public teste::TBancoTeste {
    public:
        using TBancoTeste::TBancoTeste;
        QString TipoOcorrenciaToDescricao(TTipoOcorrencia tipo) override {
            return QStringLiteral("06-") + NomeTipoOcorrencia(tipo);
        }
        QString TipoOCorrenciaToCod(TTipoOcorrencia) override { return QStringLiteral("06"); }
    };
    EXPECT_EQ(titulo.OcorrenciaOriginal.Descricao(), "");
    // Installed after the title was created, and the occurrence still uses it: the layout is
    // looked up on each request, not stored with the title.
    boleto.Banco.InstalarBancoClass<LayoutOcorrencias>();
    titulo.OcorrenciaOriginal.Tipo = TTipoOcorrencia::toRetornoLiquidado;
    EXPECT_EQ(titulo.OcorrenciaOriginal.Descricao(), "06-toRetornoLiquidado");
    EXPECT_EQ(titulo.OcorrenciaOriginal.CodigoBanco(), "06");
}

TEST_F(Titulo, EngineOutputsCheckPrinterAndBank) {
    preencherCedente();
    EXPECT_EQ(mensagemDeErro([&] { boleto.Imprimir(); }),
              "Nenhum componente \"Impressor\" associado");
    EXPECT_EQ(mensagemDeErro([&] { boleto.GerarPDF(); }),
              "Nenhum componente \"Impressor\" associado");
    ImpressorTeste impressor;
    impressor.setBoleto(&boleto);
    EXPECT_EQ(boleto.Impressor(), &impressor);
    // With a printer linked, the next check to fail is the bank, which has no number yet. This
    // refused print is absent from the calls compared below.
    EXPECT_EQ(mensagemDeErro([&] { boleto.Imprimir(); }),
              "Banco não definido, impossivel listar boleto");
    boleto.GerarPDF();
    boleto.Banco.InstalarBancoClass<teste::TBancoTeste>().fpNumero = 1;
    boleto.Imprimir();
    EXPECT_EQ(impressor.chamadas, QStringList({"pdf", "imprimir"}));

    // `titulo` referred to a title in this list, so it must not be used from here on.
    boleto.ListadeBoletos.Clear();
    EXPECT_EQ(mensagemDeErro([&] { boleto.Imprimir(); }), "Lista de Boletos está vazia");
}

TEST_F(Titulo, TitleOutputsPrintThatTitleAndResetTheIndex) {
    preencherCedente();
    TTitulo& segundo = boleto.CriarTituloNaLista();
    EXPECT_EQ(mensagemDeErro([&] { segundo.GerarPDF(); }),
              "Nenhum componente \"Impressor\" associado");
    ImpressorTeste impressor;
    boleto.setImpressor(&impressor);
    boleto.Banco.InstalarBancoClass<teste::TBancoTeste>().fpNumero = 1;
    segundo.Imprimir();
    // Makes the second output throw, to prove that the index returns to -1 on failure too. The
    // recorded 1 and 0 are the list positions of `segundo` and `titulo`.
    impressor.falhar = true;
    EXPECT_EQ(mensagemDeErro([&] { titulo.GerarPDF(); }), "falhou");
    EXPECT_EQ(impressor.indices, QList<int>({1, 0}));
    EXPECT_EQ(impressor.IndiceImprimirIndividual, -1);
}

TEST(BoletoImpressor, LinkIsKeptOnBothSidesAndUndoneByEitherDestruction) {
    TBoleto boleto;
    ImpressorTeste primeiro;
    boleto.setImpressor(&primeiro);
    EXPECT_EQ(primeiro.Boleto(), &boleto);
    {
        ImpressorTeste segundo;
        // Linking from the printer's side replaces the engine's earlier printer and clears that
        // printer's own link. When `segundo` is destroyed the engine has none; it does not fall
        // back to `primeiro`.
        segundo.setBoleto(&boleto);
        EXPECT_EQ(boleto.Impressor(), &segundo);
        EXPECT_EQ(primeiro.Boleto(), nullptr);
    }
    EXPECT_EQ(boleto.Impressor(), nullptr);

    ImpressorTeste terceiro;
    {
        TBoleto outro;
        terceiro.setBoleto(&outro);
        boleto.setImpressor(&terceiro); // moves over from the other engine
        EXPECT_EQ(outro.Impressor(), nullptr);
        // Takes the printer back, so `outro` is the linked engine when the block ends and its
        // destruction must clear the printer's side.
        outro.setImpressor(&terceiro);
    }
    EXPECT_EQ(terceiro.Boleto(), nullptr);
    EXPECT_EQ(boleto.Impressor(), nullptr);
}

TEST(ListadeBoletos, OwnsAndIndexesItsTitles) {
    TBoleto boleto;
    TTitulo& a = boleto.CriarTituloNaLista();
    TTitulo& b = boleto.CriarTituloNaLista();
    EXPECT_EQ(boleto.ListadeBoletos.IndexOf(a), 0);
    EXPECT_EQ(boleto.ListadeBoletos.IndexOf(b), 1);
    // Ends the life of `a`, so only `b` may be used afterwards; it moves from index 1 to 0.
    boleto.ListadeBoletos.Delete(0);
    EXPECT_EQ(boleto.ListadeBoletos.Count(), 1);
    EXPECT_EQ(boleto.ListadeBoletos.IndexOf(b), 0);
    TBoleto outro;
    EXPECT_EQ(boleto.ListadeBoletos.IndexOf(outro.CriarTituloNaLista()), -1);
}

} // namespace
} // namespace zudu::slips
