#pragma once

// Fixtures of the frame's tests: the data module on a fresh database, the program's folder in a
// temporary one and a cipher key; the main window and the status window for the tests that
// need them; users, developments and company columns made to measure.

#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "frame/untPrincipal.h"
#include "frame/untStatus.h"
#include "platform/db/Query.h"

#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zudu::test {

class FrameTest : public DatabaseTest {
protected:
    void SetUp() override {
        DefinePastaPrograma(pasta.path());
        DefineChaveCriptografia(GeraChaveCriptografia());
        Dados = &dados;
        dados.Conexao.Open(banco.params());
    }
    void TearDown() override {
        principal.reset();
        frmPrincipal = nullptr;
        Dados = nullptr;
        DefinePastaPrograma({});
    }

    // The main window, the program's own (frmPrincipal) until the test ends.
    TfrmPrincipal* criaPrincipal() {
        principal = std::make_unique<TfrmPrincipal>();
        frmPrincipal = principal.get();
        return principal.get();
    }

    QString config() const { return pasta.filePath(kArquivoConfiguracao); }

    using Parametros = QList<QPair<QString, db::Value>>;

    // A statement of the test's own, with its parameters.
    static void prepara(db::Query& q, const QString& sql, const Parametros& parametros) {
        q.SetSQL(sql);
        for (const auto& [nome, valor] : parametros)
            q.SetParam(nome, valor);
    }
    void executa(const QString& sql, const Parametros& parametros) {
        db::Query q(conexao);
        prepara(q, sql, parametros);
        q.ExecSQL();
    }
    // The first column of every row, in the order the statement gives them.
    QList<db::Value> coluna(const QString& sql, const Parametros& parametros = {}) {
        db::Query q(conexao);
        prepara(q, sql, parametros);
        q.Open();
        QList<db::Value> valores;
        for (q.First(); !q.Eof(); q.Next())
            valores << q.Fields(0).AsValue();
        return valores;
    }
    QList<int> inteiros(const QString& sql, const Parametros& parametros = {}) {
        QList<int> valores;
        for (const db::Value& valor : coluna(sql, parametros))
            valores << valor.toInt();
        return valores;
    }

    // A user with "S" in the columns named and the defaults ("N") in the others.
    void criaUsuario(int id, const QString& nome, const QStringList& permitidas = {},
                     const QString& ativo = "S") {
        QString colunas;
        QString valores;
        for (const QString& coluna : permitidas) {
            colunas += ", " + coluna;
            valores += ", 'S'";
        }
        executa("insert into USUARIO (ID_USUARIO, NOME, ATIVO" + colunas +
                    ") values (:ID, :NOME, :ATIVO" + valores + ")",
                {{"ID", id}, {"NOME", nome}, {"ATIVO", ativo}});
    }
    void criaImovel(int codigo, const QString& nome) {
        executa("insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (:C, :N)",
                {{"C", codigo}, {"N", nome}});
    }
    void liberaImovel(int usuario, int codigo) {
        executa("insert into USUARIO_RECEB_IMOVEL (ID, ID_USUARIO, CODIGO_IMOVEL) "
                "values (0, :U, :C)",
                {{"U", usuario}, {"C", codigo}});
    }
    // The administrator a new database comes with, allowed every entry.
    int administradorInicial() {
        return inteiros("select ID_USUARIO from USUARIO where NOME = 'ADMINISTRADOR'").value(0);
    }
    QList<int> imoveisLiberados(int usuario) {
        return inteiros("select CODIGO_IMOVEL from USUARIO_RECEB_IMOVEL where ID_USUARIO = :U "
                        "order by CODIGO_IMOVEL",
                        {{"U", usuario}});
    }

    // Column names are the test's own constants.
    void gravaEmpresa(const QString& nome, const db::Value& valor) {
        executa("update DADOSEMPRESA set " + nome + " = :V", {{"V", valor}});
    }
    db::Value empresa(const QString& nome) {
        return coluna("select " + nome + " from DADOSEMPRESA").value(0);
    }

    QTemporaryDir pasta;
    TDados dados;
    std::unique_ptr<TfrmPrincipal> principal;
};

// With the status window, and e-mail sends that give up and retry quickly.
class DadosTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        dados.Mail1.smtp.timeoutMs = 5000;
        dados.Mail1.smtp.retryDelayMs = 0;
        frmStatus = &status;
    }
    void TearDown() override {
        frmStatus = nullptr;
        FrameTest::TearDown();
    }

    void permiteLoginSemTLS() { GravaIni(config(), "CONFIGURACAO", "email_login_sem_tls", "S"); }
    void servidorEmail(quint16 porta, const QString& senha) {
        gravaEmpresa("EMAIL_SERVIDORSMTP", "127.0.0.1");
        gravaEmpresa("EMAIL_PORTA", QString::number(porta));
        gravaEmpresa("EMAIL_USUARIO", "financeiro");
        gravaEmpresa("EMAIL_SENHA", TDados::CifraSegredo(senha));
    }
    QString linhaStatus(const char* nome) { return status.findChild<QLabel*>(nome)->text(); }

    TfrmStatus status;
};

} // namespace zudu::test
