#include "FrameTest.h"
#include "frame/ImoveisRecebimento.h"

#include <gtest/gtest.h>
#include <type_traits>

using namespace zudu;

namespace {

// Only literals of the program name the column; a text read at run time does not compile.
static_assert(!std::is_constructible_v<ColunaImovel, QString>);
static_assert(!std::is_constructible_v<ColunaImovel, const char*>);

// Developments 1 (the agency), 2, 3 and 1234; user 10 may receive 2 and 1234, user 11 has no
// row and works with all of them.
class ReceivableDevelopmentsTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        criaImovel(2, "RESIDENCIAL AURORA");
        criaImovel(3, "LOTEAMENTO BELA VISTA");
        criaImovel(1234, "CHACARAS DO MORRO");
        criaUsuario(10, "RESTRITO");
        criaUsuario(11, "LIVRE");
        liberaImovel(10, 2);
        liberaImovel(10, 1234);
    }

    // A reader's query: contracts-like rows joined to the development, under the rule.
    QList<int> vistosPeloUsuario(int usuario) {
        db::Query q(conexao);
        q.SetSQL("select I.CODIGO_IMOVEL from IMOVEL I where I.CODIGO_IMOVEL > 0 and " +
                 CondicaoImoveisRecebimento("I.CODIGO_IMOVEL") + " order by I.CODIGO_IMOVEL");
        ParametroImoveisRecebimento(q, usuario);
        q.Open();
        QList<int> codigos;
        for (q.First(); !q.Eof(); q.Next())
            codigos << q.FieldByName("CODIGO_IMOVEL").AsInteger();
        return codigos;
    }
    QList<int> vistosPeloFiltro(const FiltroImoveis& filtro) {
        db::Query q(conexao);
        q.SetSQL("select CODIGO_IMOVEL from IMOVEL where " + filtro.Condicao("CODIGO_IMOVEL") +
                 " order by CODIGO_IMOVEL");
        filtro.Parametros(q);
        q.Open();
        QList<int> codigos;
        for (q.First(); !q.Eof(); q.Next())
            codigos << q.FieldByName("CODIGO_IMOVEL").AsInteger();
        return codigos;
    }
};

TEST_F(ReceivableDevelopmentsTest, UserWithRowsSeesOnlyThoseAndUserWithoutSeesAll) {
    EXPECT_EQ(vistosPeloUsuario(10), QList<int>({2, 1234}));
    EXPECT_EQ(vistosPeloUsuario(11), QList<int>({1, 2, 3, 1234}));
    // An unknown user has no row either.
    EXPECT_EQ(vistosPeloUsuario(99), QList<int>({1, 2, 3, 1234}));
}

TEST_F(ReceivableDevelopmentsTest, TypedFilterCarriesTheSameRule) {
    const FiltroImoveis restrito = FiltroImoveis::DoUsuario(dados.Conexao, 10);
    EXPECT_TRUE(restrito.Restrito());
    EXPECT_EQ(restrito.Codigos(), QList<int>({2, 1234}));
    EXPECT_TRUE(restrito.Permite(1234));
    EXPECT_FALSE(restrito.Permite(3));
    EXPECT_EQ(vistosPeloFiltro(restrito), QList<int>({2, 1234}));

    const FiltroImoveis livre = FiltroImoveis::DoUsuario(dados.Conexao, 11);
    EXPECT_EQ(livre, FiltroImoveis::Todos());
    EXPECT_TRUE(livre.Permite(3));
    EXPECT_EQ(vistosPeloFiltro(livre), QList<int>({1, 2, 3, 1234}));
}

TEST_F(ReceivableDevelopmentsTest, FilterEdges) {
    // Restricted to nothing is not "every development".
    EXPECT_EQ(vistosPeloFiltro(FiltroImoveis::Somente({})), QList<int>());
    EXPECT_EQ(FiltroImoveis::Somente({3, 2, 3}).Codigos(), QList<int>({2, 3}));
    // More keys than the server takes in one list.
    QList<int> muitos;
    for (int i = 1000; i < 4000; ++i)
        muitos << i;
    muitos << 3;
    EXPECT_EQ(vistosPeloFiltro(FiltroImoveis::Somente(muitos)), QList<int>({3, 1234}));
}

} // namespace
