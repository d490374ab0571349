/*
 * Checks the TDados module before and after its connection is opened. A new module is disconnected
 * and has no user. Once Conexao is open, its two query members run without being given a
 * connection.
 */
#include "TestDatabase.h"
#include "frame/untDados.h"

#include <QSysInfo>
#include <gtest/gtest.h>

using namespace zudu;

TEST(Dados, StartsClosedWithTheComputerNameCutTo15) {
    TDados dados;
    EXPECT_FALSE(dados.Conexao.Connected());
    EXPECT_EQ(dados.NomeComputador, QSysInfo::machineHostName().left(15));
    EXPECT_LE(dados.NomeComputador.size(), 15);
    EXPECT_EQ(dados.CodigoUsuario, 0);
    EXPECT_FALSE(dados.Administrador);
}

TEST(Dados, SharedQueriesRunOnTheModulesConnection) {
    test::TestDatabase banco;
    TDados dados;
    dados.Conexao.Open(banco.params());
    dados.SQLPrincipal.SetSQL("select NOME from USUARIO where ADMINISTRADOR =:P0");
    dados.SQLPrincipal.SetParam("P0", "S");
    dados.SQLPrincipal.Open();
    dados.SQLQueryExecuta.SetSQL("update USUARIO set FUNCAO = :P0");
    dados.SQLQueryExecuta.SetParam("P0", "GERENTE");
    EXPECT_EQ(dados.SQLQueryExecuta.ExecSQL(), 1);
    // Opened before the update, this query still has its row after the other one has executed.
    EXPECT_EQ(dados.SQLPrincipal.FieldByName("NOME").AsString(), "ADMINISTRADOR");
}
