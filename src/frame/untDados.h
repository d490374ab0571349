#pragma once

// The data module: the program's one connection, the queries every window borrows, and the
// log-on state. Created first by the program block (global Dados) and kept until the end.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/net/PostalCodeClient.h"
#include "platform/net/SmtpClient.h"
#include "slips/engine/Boleto.h"

#include <QString>


namespace zudu {

class TDados {
public:
    // Reads the computer name; the connection stays closed until the main window opens it.
    TDados();
    TDados(const TDados&) = delete;
    TDados& operator=(const TDados&) = delete;

    // The only connection. Every window's own queries are built on it too.
    db::Connection Conexao;

    // Shared queries: a borrower closes one, sets its SQL and parameters, opens or executes it
    // and reads its rows at once; it never relies on what another window left in it, and does
    // not call, while reading one, another routine that borrows the same one.
    db::Query SQLPrincipal{Conexao};
    db::Query SQLSecundario{Conexao};
    db::Query SQLAuxiliar{Conexao};
    db::Query SQLTerciario{Conexao};
    db::Query SQLQuaternario{Conexao};
    db::Query SQLApoio{Conexao};
    // Used by the unit tick list; plain statements only.
    db::Query SQLQueryExecuta{Conexao};

    // The workstation: the host name cut to 15 characters, empty when it cannot be read.
    QString NomeComputador;

    // Log-on state, set at each successful log-on.
    int CodigoUsuario = 0;
    QString NomeUsuario;
    bool Administrador = false;

    // Online postal-code lookup switch, and the results of the last lookup.
    bool pPequisaCEP = false;
    QString pEnderecoCEP;
    QString pBairroCEP;
    QString pMunicipioCEP;
    QString pIBGECEP;
    QString pUFCEP;

    // The company's mail: ConfiguraComponenteEmail loads the server and sender; the caller
    // sets recipients, subject, body and attachments and sends with EnviaEmail.
    net::Mail Mail1 = EmailInicial();
    void ConfiguraComponenteEmail();
    // Sends Mail1 in this thread with the steps in the status window. A failure is shown with
    // the server's reason and given back.
    net::MailResult EnviaEmail();
    // One step of a send in the status window (nothing when there is none).
    static void MostraPassoEmail(net::MailStage passo, const QString& texto);
    static QString MensagemFalhaEmail(const QString& motivo);
    // [CONFIGURACAO] email_login_sem_tls = "S" in "Config.ini": the SMTP login may go over a
    // connection without TLS (a server inside the office that offers none).
    static bool PermiteLoginSemTLS();

    // Postal-code lookup with the service of the company row; fills the fields above. False,
    // with every field empty, when nothing was found or the service failed.
    net::PostalCodeClient CEP1;
    void ConfigurarComponenteCep();
    bool PesquisaCEPOnline(const QString& pCep);

    // Secrets of the company row (SMTP password, postal-code key) are kept enciphered with
    // CriptografaTexto behind a marker; a value without it was stored in clear and is taken as is.
    static QString CifraSegredo(const QString& valor);
    static QString DecifraSegredo(const QString& armazenado);

    // The one slip engine, shared by the slip windows; it keeps its bank type, beneficiary and
    // titles between uses. Its printed output (BoletoImpressor1) comes with the printed slip.
    slips::TBoleto Boleto1;

    static QString LeNomeComputador();
    // The presets of Boleto1 that every slip window starts from.
    void PreparaBoleto();

    // One row of the system log, committed by itself. `Usuario` is the acting user's key as text;
    // `Operacao` is "I", "A", "E" or "B".
    void LogAcoes_Add(const QString& Tabela, const QVariant& Registro, const QString& Log,
                      const QString& Usuario, const QString& Operacao);
    // Whether the user holds "S" in the permission column pMenu + "_" + pForm. The words are the
    // program's own constants; anything that is not a plain column name is refused.
    bool ValidaAcesso(int pUsuario, const QString& pMenu, const QString& pForm);

private:
    static net::Mail EmailInicial();
    void limpaEnderecoCEP();

    // Private statements of the two services above, so callers may use them while reading a
    // shared query.
    db::Query sqldtstLog{Conexao};
    db::Query sqlqrValidaUsuario{Conexao};
};

extern TDados* Dados;

} // namespace zudu
