#pragma once

// The data module: the program's one connection, the queries every window borrows, and the
// log-on state. Created first by the program block (global Dados) and kept until the end.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QString>

class TBoleto;
class TBoletoImpressor;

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

    // Filled by the features that bring them: the slip engine and its printed output. The mail
    // client (Mail1), the postal-code client (CEP1) and the company dataset offered to report
    // templates (frxDBEmpresa) join this module with the e-mail, postal-code and report layers.
    TBoleto* Boleto1 = nullptr;
    TBoletoImpressor* BoletoImpressor1 = nullptr;

    static QString LeNomeComputador();

    // One row of the system log, committed by itself. `Usuario` is the acting user's key as text;
    // `Operacao` is "I", "A", "E" or "B".
    void LogAcoes_Add(const QString& Tabela, const QVariant& Registro, const QString& Log,
                      const QString& Usuario, const QString& Operacao);
    // Whether the user holds "S" in the permission column pMenu + "_" + pForm. The words are the
    // program's own constants; anything that is not a plain column name is refused.
    bool ValidaAcesso(int pUsuario, const QString& pMenu, const QString& pForm);

private:
    // Private statements of the two services above, so callers may use them while reading a
    // shared query.
    db::Query sqldtstLog{Conexao};
    db::Query sqlqrValidaUsuario{Conexao};
};

extern TDados* Dados;

} // namespace zudu
