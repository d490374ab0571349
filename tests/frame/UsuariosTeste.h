#pragma once

// A fresh database with the data module on it, and users made to measure.

#include "FrameTest.h"
#include "frame/LogonUsuario.h"
#include "frame/SenhaUsuario.h"

#include <QApplication>
#include <QTimer>

namespace zudu::test {

class UsuariosTest : public DadosTest {
protected:
    void SetUp() override {
        DadosTest::SetUp();
        TentativasSenha().RegistraSucesso();
        TentativasSenha().Relogio = [this] { return relogio; };
    }
    void TearDown() override {
        TentativasSenha().Relogio = {};
        TentativasSenha().RegistraSucesso();
        DadosTest::TearDown();
    }

    // SENHA exactly as given.
    int criaUsuarioArmazenado(const QString& nome, const QString& senha, bool administrador = false,
                              bool ativo = true) {
        db::Query q(conexao);
        q.SetSQL("insert into USUARIO (ID_USUARIO, NOME, SENHA, FUNCAO, ADMINISTRADOR, ATIVO, "
                 "DATA_CADASTRO) values (0, :NOME, :SENHA, 'AUXILIAR', :ADM, :ATIVO, "
                 "current_date) returning ID_USUARIO");
        q.SetParam("NOME", nome);
        q.SetParam("SENHA", senha);
        q.SetParam("ADM", administrador ? "S" : "N");
        q.SetParam("ATIVO", ativo ? "S" : "N");
        q.ExecSQL();
        return q.FieldByName("ID_USUARIO").AsInteger();
    }
    int criaUsuario(const QString& nome, const QString& senha, bool administrador = false,
                    bool ativo = true) {
        return criaUsuarioArmazenado(nome, GeraHashSenha(senha), administrador, ativo);
    }
    QString senhaGravada(int codigo) {
        db::Query q(conexao);
        q.SetSQL("select SENHA from USUARIO where ID_USUARIO = :ID");
        q.SetParam("ID", codigo);
        q.Open();
        return q.FieldByName("SENHA").AsString();
    }
    int contaLinhas(const QString& sql) {
        db::Query q(conexao);
        q.SetSQL(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }
    // The seeded administrator of a new database gets a password, so it asks nothing.
    void senhaAoAdministrador(const QString& senha) {
        ASSERT_TRUE(DefinePrimeiraSenha(conexao, "ADMINISTRADOR", senha));
    }

    qint64 relogio = 1000;
};

// Runs `acao` on the modal dialog of type T that opens next (from inside its exec()).
template <typename T, typename F> void QuandoAbrir(F acao) {
    QTimer::singleShot(0, qApp, [acao] {
        auto* dialogo = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        acao(dialogo);
    });
}

} // namespace zudu::test
