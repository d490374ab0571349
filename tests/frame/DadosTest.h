/*
 * Gives a test a TDados opened on the test database and a status window, and publishes them
 * through the globals Dados and frmStatus. SetUp fills those pointers and TearDown clears them
 * while the fixture's own objects still exist, so they don't outlive what they point to. Settings
 * go to two places: an ini file in the temporary folder and columns of DADOSEMPRESA, written and
 * read through conexao.
 */
#pragma once

#include "TestDatabase.h"
#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "frame/untStatus.h"
#include "platform/db/Query.h"

#include <QLabel>
#include <QTemporaryDir>

namespace zudu::test {

// The data module over a fresh database, the program's folder in a temporary one, a cipher key
// and the status window.
class DadosTest : public DatabaseTest {
protected:
    void SetUp() override {
        DefinePastaPrograma(pasta.path());
        DefineChaveCriptografia(GeraChaveCriptografia());
        Dados = &dados;
        dados.Conexao.Open(banco.params());
        dados.Mail1.smtp.timeoutMs = 5000;
        // With no pause between retries, a test of a failing send doesn't sit waiting.
        dados.Mail1.smtp.retryDelayMs = 0;
        frmStatus = &status;
    }
    void TearDown() override {
        frmStatus = nullptr;
        Dados = nullptr;
        DefinePastaPrograma({});
    }

    QString config() const { return pasta.filePath(kArquivoConfiguracao); }
    void permiteLoginSemTLS() { GravaIni(config(), "CONFIGURACAO", "email_login_sem_tls", "S"); }

    // Column names are the test's own constants.
    void gravaEmpresa(const QString& coluna, const db::Value& valor) {
        db::Query q(conexao);
        q.SetSQL("update DADOSEMPRESA set " + coluna + " = :V");
        q.SetParam("V", valor);
        q.ExecSQL();
    }
    db::Value empresa(const QString& coluna) {
        db::Query q(conexao);
        q.SetSQL("select " + coluna + " from DADOSEMPRESA");
        q.Open();
        return q.Fields(0).AsValue();
    }
    void servidorEmail(quint16 porta, const QString& senha) {
        gravaEmpresa("EMAIL_SERVIDORSMTP", "127.0.0.1");
        gravaEmpresa("EMAIL_PORTA", QString::number(porta));
        gravaEmpresa("EMAIL_USUARIO", "financeiro");
        gravaEmpresa("EMAIL_SENHA", TDados::CifraSegredo(senha));
    }
    // nome must be the object name of a QLabel inside the status window, since the pointer found
    // is used directly.
    QString linhaStatus(const char* nome) { return status.findChild<QLabel*>(nome)->text(); }

    QTemporaryDir pasta;
    TDados dados;
    TfrmStatus status;
};

} // namespace zudu::test
