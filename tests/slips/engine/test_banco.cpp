/*
 * Exercises TBanco, the object through which a TBoleto reaches its bank's layout. A layout comes
 * in through setTipoCobranca or InstalarBancoClass, and the getters, setters and record operations
 * of TBanco then act on that current layout. Replacing it drops the sizes and texts written to the
 * former one, while a LocalPagamento set by hand outlives the change. The final test stands apart
 * and ties the ordinals of the occurrence enum to their names.
 */
#include "slips/engine/Boleto.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>

namespace zudu::slips {
namespace {

using teste::mensagemDeErro;

class LayoutNomeado : public teste::TBancoTeste {
public:
    // Arguments given to InstalarBancoClass arrive here after the owner, so one class can stand
    // for several banks: without an argument it is "Banco Teste", with one it takes that name.
    explicit LayoutNomeado(TBanco* banco, const char* nome = "Banco Teste") : TBancoTeste(banco) {
        fpNumero = 999;
        fpNome = QString::fromUtf8(nome);
    }
};

TEST(Banco, NeedsTheEngineAsOwner) {
    // The constructor throws on a null owner; mensagemDeErro runs the lambda and hands back the
    // text of the exception.
    EXPECT_EQ(mensagemDeErro([] { TBanco banco(nullptr); }), "Aowner deve ser do tipo TBoleto");
}

TEST(Banco, StartsWithTheBaseLayout) {
    TBoleto boleto;
    const TBanco& b = boleto.Banco;
    EXPECT_EQ(&b.Boleto(), &boleto);
    EXPECT_EQ(b.TipoCobranca(), TTipoCobranca::cobNenhum);
    EXPECT_EQ(b.Numero(), 0);
    EXPECT_EQ(b.Digito(), 0);
    EXPECT_EQ(b.Nome(), "Não definido");
    EXPECT_EQ(b.NumeroCorrespondente(), 0);
    EXPECT_EQ(b.TamanhoMaximoNossoNum(), 10);
    EXPECT_EQ(b.TamanhoNumeroDocumento(), 15);
    EXPECT_EQ(b.TamanhoAgencia(), 4);
    EXPECT_EQ(b.TamanhoConta(), 10);
    EXPECT_EQ(b.TamanhoCarteira(), 0);
    EXPECT_EQ(b.CodigosMoraAceitos(), "12");
    EXPECT_EQ(b.CodigosGeracaoAceitos(), "0123456789");
    EXPECT_EQ(b.LayoutVersaoArquivo(), 0);
    EXPECT_EQ(b.LayoutVersaoLote(), 0);
    EXPECT_EQ(b.CasasDecimaisMoraJuros(), 2);
    EXPECT_EQ(b.DensidadeGravacao(), "");
    EXPECT_TRUE(b.OrientacoesBanco().isEmpty());
}

TEST(Banco, SelectingTheSameTypeKeepsWhatWasWrittenAnotherReplacesTheLayout) {
    TBoleto boleto;
    TBanco& b = boleto.Banco;
    b.setTipoCobranca(TTipoCobranca::cobBancoDoBrasil);
    b.setTamanhoMaximoNossoNum(17);
    b.setCasasDecimaisMoraJuros(4);
    b.setOrientacoesBanco({QStringLiteral("linha 1"), QStringLiteral("linha 2")});
    // The address is kept only for comparison: an unchanged pointer after selecting the same type
    // shows that the layout object was not rebuilt, which is why the 17 and the two lines of text
    // are still there.
    TBancoClass* layout = &b.BancoClass();
    b.setTipoCobranca(TTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(&b.BancoClass(), layout);
    EXPECT_EQ(b.TamanhoMaximoNossoNum(), 17);
    EXPECT_EQ(b.OrientacoesBanco().size(), 2);

    b.setTipoCobranca(TTipoCobranca::cobItau);
    EXPECT_EQ(b.TipoCobranca(), TTipoCobranca::cobItau);
    EXPECT_EQ(b.TamanhoMaximoNossoNum(), 10);
    EXPECT_EQ(b.CasasDecimaisMoraJuros(), 2);
    EXPECT_TRUE(b.OrientacoesBanco().isEmpty());

    b.setTipoCobranca(static_cast<TTipoCobranca>(20)); // a type the system does not offer
    // An ordinal without a layout of its own is accepted without an error and lands on the base
    // layout, with number 0 and the undefined name.
    EXPECT_EQ(b.Numero(), 0);
    EXPECT_EQ(b.Nome(), "Não definido");
}

TEST(Banco, LocalPagamentoFollowsTheBankUnlessSetByHand) {
    TBoleto boleto;
    TBanco& b = boleto.Banco;
    EXPECT_EQ(b.LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
    b.InstalarBancoClass<LayoutNomeado>();
    EXPECT_EQ(b.LocalPagamento(), "Pagar preferencialmente nas agencias do Banco Teste");

    // Trailing blanks and tabs are cut when the text is set. From here on the text belongs to the
    // user, so installing another bank must not touch it.
    b.setLocalPagamento(QStringLiteral("Pagável em qualquer banco  \t "));
    EXPECT_EQ(b.LocalPagamento(), "Pagável em qualquer banco");
    b.InstalarBancoClass<LayoutNomeado>("Outro Banco");
    EXPECT_EQ(b.LocalPagamento(), "Pagável em qualquer banco");

    // Writing exactly the default text of the current bank counts as not setting it. The next
    // change of bank therefore rewrites the text again, which the Santander selection shows.
    b.setLocalPagamento(QStringLiteral("Pagar preferencialmente nas agencias do Outro Banco"));
    b.setTipoCobranca(TTipoCobranca::cobSantander);
    EXPECT_EQ(b.LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
}

// Answers every forwarded operation with its own name and arguments.
class LayoutEco : public teste::TBancoTeste {
public:
    using TBancoTeste::TBancoTeste;
    QString CalcularDigitoVerificador(const TTitulo& t) override { return "dv " + t.NossoNumero(); }
    int CalcularTamMaximoNossoNumero(const QString& c, const QString& n,
                                     const QString& v) override {
        // Returns the joined length, so "ab", "c" and "de" give 5; a dropped argument would show,
        // swapped ones would not.
        return (c + n + v).size();
    }
    QString TipoOcorrenciaToDescricao(TTipoOcorrencia t) override { return NomeTipoOcorrencia(t); }
    TTipoOcorrencia CodOcorrenciaToTipo(int c) override { return static_cast<TTipoOcorrencia>(c); }
    QString CodMotivoRejeicaoToDescricao(TTipoOcorrencia t, int c) override {
        return NomeTipoOcorrencia(t) + QString::number(c);
    }
    QString MontarLinhaDigitavel(const QString& cb, const TTitulo& t) override {
        return cb + t.NossoNumero();
    }
    // Writes to both parameters, so the test can see that the caller's own title and list are
    // reached and not copies of them.
    void GerarRegistroTransacao400(TTitulo& t, QStringList& r) override {
        t.Instrucao1 = QStringLiteral("09");
        r << QStringLiteral("detalhe");
    }
    QString GerarRegistroTrailler240(const QStringList& r) override { return r.join(u'|'); }
    bool ValidarDadosRetorno(const QString& a, const QString& c, const QString& d,
                             bool v) override {
        // True only when the three texts and the flag arrive in their own positions, so a swap
        // among them turns the answer to false.
        return a == u"1" && c == u"2" && d == u"3" && v;
    }
};

TEST(Banco, ForwardsToTheCurrentLayoutWithTheArguments) {
    TBoleto boleto;
    TBanco& b = boleto.Banco;
    b.InstalarBancoClass<LayoutEco>();
    TTitulo& t = boleto.CriarTituloNaLista();
    t.setNossoNumero(QStringLiteral("12"));
    // The expected text reads NossoNumero() back instead of repeating "12", so it holds in
    // whatever form the setter stores the number.
    EXPECT_EQ(b.CalcularDigitoVerificador(t), "dv " + t.NossoNumero());
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("ab"), QStringLiteral("c"),
                                             QStringLiteral("de")),
              5);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(TTipoOcorrencia::toRetornoLiquidado),
              "toRetornoLiquidado");
    EXPECT_EQ(b.CodOcorrenciaToTipo(290), TTipoOcorrencia::toTipoOcorrenciaNenhum);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TTipoOcorrencia::toRemessaBaixar, 7),
              "toRemessaBaixar7");
    EXPECT_EQ(b.MontarLinhaDigitavel(QStringLiteral("cb"), t), "cb" + t.NossoNumero());
    QStringList remessa;
    b.GerarRegistroTransacao400(t, remessa);
    EXPECT_EQ(remessa, QStringList{"detalhe"});
    EXPECT_EQ(t.Instrucao1, "09");
    EXPECT_EQ(b.GerarRegistroTrailler240({QStringLiteral("a"), QStringLiteral("b")}), "a|b");
    EXPECT_TRUE(
        b.ValidarDadosRetorno(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), true));
}

// The ordinals fall in blocks: 0 to 78 are toRemessa, 79 to 308 are toRetorno, except 290, which
// is toTipoOcorrenciaNenhum. Inserting a value in the middle shifts every later ordinal and breaks
// the fixed numbers checked here.
TEST(TipoOcorrencia, HasEveryNameInOrdinalOrder) {
    EXPECT_EQ(kQuantidadeTiposOcorrencia, 309);
    EXPECT_EQ(NomeTipoOcorrencia(TTipoOcorrencia::toRemessaRegistrar), "toRemessaRegistrar");
    EXPECT_EQ(static_cast<int>(TTipoOcorrencia::toRemessaAlterarStatusDesconto), 78);
    EXPECT_EQ(static_cast<int>(TTipoOcorrencia::toRetornoAbatimentoCancelado), 79);
    EXPECT_EQ(static_cast<int>(TTipoOcorrencia::toTipoOcorrenciaNenhum), 290);
    EXPECT_EQ(static_cast<int>(TTipoOcorrencia::toRetornoTituloDescontavel), 308);
    for (int i = 0; i < kQuantidadeTiposOcorrencia; ++i) {
        const auto tipo = static_cast<TTipoOcorrencia>(i);
        const QString nome = NomeTipoOcorrencia(tipo);
        // The round trip from ordinal to name and back also proves the names unique, since a
        // repeated name could lead back to only one of its ordinals.
        ASSERT_EQ(TipoOcorrenciaPorNome(nome), tipo) << i;
        const bool remessa = nome.startsWith(u"toRemessa");
        EXPECT_EQ(remessa, i < 79) << i;
        EXPECT_EQ(nome.startsWith(u"toRetorno"), i >= 79 && i != 290) << i;
    }
    // The first ordinal past the end has an empty name, and an unknown name gives no value instead
    // of toTipoOcorrenciaNenhum.
    EXPECT_EQ(NomeTipoOcorrencia(static_cast<TTipoOcorrencia>(309)), "");
    EXPECT_EQ(TipoOcorrenciaPorNome(u"toNada"), std::nullopt);
}

} // namespace
} // namespace zudu::slips
