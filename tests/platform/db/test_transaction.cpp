#include "TestDatabase.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace zudu::db;
using zudu::test::contaLinhas;
using zudu::test::DatabaseTest;

namespace {

void executa(Connection& c, const QString& sql, const Value& p0 = {}, const Value& p1 = {}) {
    Query q(c);
    q.SetSQL(sql);
    if (q.ParamNames().contains("P0"))
        q.SetParam("P0", p0);
    if (q.ParamNames().contains("P1"))
        q.SetParam("P1", p1);
    q.ExecSQL();
}

// Saves a user's receivable developments the way a register window does: the header through
// cached edits, then one DELETE of the detail rows and one INSERT per row of the list.
void gravaUsuario(Connection& c, int usuario, const QString& nome,
                  const std::vector<int>& imoveis) {
    Transaction transacao(c);
    Query q(c);
    q.SetSQL("select * from USUARIO where ID_USUARIO = :P0");
    q.SetParam("P0", usuario);
    q.Open();
    q.Edit();
    q.FieldByName("NOME").SetValue(nome);
    q.ApplyUpdates();
    executa(c, "delete from USUARIO_RECEB_IMOVEL where ID_USUARIO = :P0", usuario);
    for (int imovel : imoveis)
        executa(
            c,
            "insert into USUARIO_RECEB_IMOVEL (ID, ID_USUARIO, CODIGO_IMOVEL) values (0, :P0, :P1)",
            usuario, imovel);
}

QString nomeUsuario(Connection& c) {
    Query q(c);
    q.SetSQL("select NOME from USUARIO where ID_USUARIO = 1");
    q.Open();
    return q.FieldByName("NOME").AsString();
}

} // namespace

class TransactionTest : public DatabaseTest {};

TEST_F(TransactionTest, StatementsOutsideAScopeCommitOneByOne) {
    executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (0, 'UM')");
    EXPECT_THROW(executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL) values (1)"), DatabaseError);
    EXPECT_FALSE(conexao.InTransaction());
    auto outra = banco.outraConexao();
    EXPECT_EQ(contaLinhas(*outra, "IMOVEL"), 2);
}

TEST_F(TransactionTest, ASaveIsAllOrNothing) {
    executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (2, 'DOIS')");
    gravaUsuario(conexao, 1, "PRIMEIRO", {1, 2});
    EXPECT_EQ(contaLinhas(conexao, "USUARIO_RECEB_IMOVEL"), 2);

    // The same development twice breaks the unique pair: header and list stay as they were.
    EXPECT_THROW(gravaUsuario(conexao, 1, "SEGUNDO", {2, 2}), DatabaseError);
    EXPECT_FALSE(conexao.InTransaction());
    EXPECT_EQ(nomeUsuario(conexao), "PRIMEIRO");
    EXPECT_EQ(contaLinhas(conexao, "USUARIO_RECEB_IMOVEL"), 2);

    // An emptied list leaves no detail row.
    gravaUsuario(conexao, 1, "TERCEIRO", {});
    EXPECT_EQ(nomeUsuario(conexao), "TERCEIRO");
    EXPECT_EQ(contaLinhas(conexao, "USUARIO_RECEB_IMOVEL"), 0);
}

TEST_F(TransactionTest, WorkIsInvisibleToOthersUntilCommit) {
    auto outra = banco.outraConexao();
    {
        Transaction transacao(conexao);
        executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (0, 'PENDENTE')");
        EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 2);
        EXPECT_EQ(contaLinhas(*outra, "IMOVEL"), 1);
    }
    EXPECT_EQ(contaLinhas(*outra, "IMOVEL"), 2);
}

TEST_F(TransactionTest, InnerScopeFailureUndoesTheOuterScope) {
    EXPECT_THROW(
        {
            Transaction externa(conexao);
            executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (0, 'FORA')");
            try {
                Transaction interna(conexao);
                executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL) values (1)");
            } catch (const DatabaseError&) {
            }
        },
        DatabaseError);
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 1);

    {
        Transaction transacao(conexao);
        executa(conexao, "insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (0, 'DESFEITO')");
        transacao.Rollback();
    }
    EXPECT_EQ(contaLinhas(conexao, "IMOVEL"), 1);
}
