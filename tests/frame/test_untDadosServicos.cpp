#include "UsuariosTeste.h"
#include "platform/db/DatabaseError.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

using DataModuleServices = test::UsuariosTest;

TEST_F(DataModuleServices, PermissionOnlyForAnS) {
    const int usuario = criaUsuario("JOSE", "SOL");
    struct Caso {
        const char* valor; // nullptr: null
        bool permitido;
    };
    for (const Caso& c : {Caso{"S", true}, Caso{"N", false}, Caso{"", false}, Caso{nullptr, false},
                          Caso{"s", false}}) {
        db::Query q(conexao);
        q.SetSQL("update USUARIO set UTILITARIO_USUARIO = :V where ID_USUARIO = :ID");
        q.SetParam("V", c.valor ? db::Value(QString(c.valor)) : db::Value());
        q.SetParam("ID", usuario);
        q.ExecSQL();
        EXPECT_EQ(dados.ValidaAcesso(usuario, "UTILITARIO", "USUARIO"), c.permitido)
            << (c.valor ? c.valor : "null");
    }
    EXPECT_FALSE(dados.ValidaAcesso(9999, "UTILITARIO", "USUARIO")); // unknown user
    EXPECT_THROW(dados.ValidaAcesso(usuario, "UTILITARIO", "NAO_EXISTE"), db::DatabaseError);
    EXPECT_THROW(dados.ValidaAcesso(usuario, "UTILITARIO", "USUARIO from USUARIO --"),
                 db::DatabaseError);
}

TEST_F(DataModuleServices, PermissionCheckLeavesASharedQueryBeingReadAlone) {
    const int usuario = criaUsuario("JOSE", "SOL");
    criaUsuario("MARIA", "LUA");
    dados.SQLPrincipal.SetSQL("select NOME from USUARIO order by NOME");
    dados.SQLPrincipal.Open();
    dados.SQLPrincipal.First();
    dados.ValidaAcesso(usuario, "CADASTRO", "PESSOA");
    dados.LogAcoes_Add("CLIENTE", 1, "Inclusão -> 1", QString::number(usuario), "I");
    dados.SQLPrincipal.Next();
    EXPECT_EQ(dados.SQLPrincipal.FieldByName("NOME").AsString(), "JOSE");
}

TEST_F(DataModuleServices, LogRowCarriesDateTimeWorkstationAndTheCallersValues) {
    dados.NomeComputador = "ESTACAO01";
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    dados.LogAcoes_Add("CONTRATO", 42, "Reajuste de mensalidade - Contrato -> 42", "7", "A");
    dados.LogAcoes_Add("USUARIO", "0", "Entrou no sistmea  -> JOSE", "7", "I");
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);
    db::Query q(conexao);
    q.SetSQL("select * from LOG_SISTEMA order by COD_LOG");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("TABELA").AsString(), "CONTRATO");
    EXPECT_EQ(q.FieldByName("REGISTRO").AsString(), "42");
    EXPECT_EQ(q.FieldByName("OPERACAO").AsString(), "A");
    EXPECT_EQ(q.FieldByName("USUARIO").AsInteger(), 7);
    EXPECT_EQ(q.FieldByName("LOG").AsString(), "Reajuste de mensalidade - Contrato -> 42");
    EXPECT_EQ(q.FieldByName("ESTACAO").AsString(), "ESTACAO01");
    const QDateTime gravado(q.FieldByName("DATA").AsDate(), q.FieldByName("HORA").AsTime());
    EXPECT_GE(gravado, antes.addMSecs(-antes.time().msec()));
    EXPECT_LE(gravado, depois);
    EXPECT_EQ(q.FieldByName("HORA").AsTime().msec(), 0);
    const int primeiro = q.FieldByName("COD_LOG").AsInteger();
    q.Next();
    EXPECT_GT(q.FieldByName("COD_LOG").AsInteger(), primeiro);
    EXPECT_EQ(q.FieldByName("REGISTRO").AsString(), "0");
}

} // namespace

TEST(DataModule, SlipEngineStartsFromItsPresets) {
    TDados dados;
    const slips::TBoleto& boleto = dados.Boleto1;
    EXPECT_EQ(boleto.Banco.TipoCobranca(), slips::TTipoCobranca::cobNenhum);
    EXPECT_EQ(boleto.Banco.TamanhoMaximoNossoNum(), 10);
    EXPECT_EQ(boleto.Banco.LayoutVersaoArquivo(), 0);
    EXPECT_EQ(boleto.Banco.LayoutVersaoLote(), 0);
    EXPECT_EQ(boleto.Banco.CasasDecimaisMoraJuros(), 2);
    EXPECT_EQ(boleto.Cedente.TipoInscricao, slips::TPessoaCedente::pJuridica);
    EXPECT_EQ(boleto.Cedente.IdentDistribuicao, slips::TIdentDistribuicao::tbBancoDistribui);
    EXPECT_EQ(boleto.NumeroArquivo, 0);
}
