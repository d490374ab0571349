// The system-log writer and the permission check of the data module.
#include "frame/untDados.h"

#include "platform/db/DatabaseError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace zudu {

// Adds one row to LOG_SISTEMA. Usuario must hold a number as text: "12" is stored as 12, while
// text that is no number becomes 0.
void TDados::LogAcoes_Add(const QString& Tabela, const QVariant& Registro, const QString& Log,
                          const QString& Usuario, const QString& Operacao) {
    sqldtstLog.SetSQL("INSERT INTO LOG_SISTEMA (COD_LOG, TABELA, REGISTRO, OPERACAO, USUARIO, LOG, "
                      "DATA, HORA, ESTACAO) values (:COD_LOG, :TABELA, :REGISTRO, :OPERACAO, "
                      ":USUARIO, :LOG, :DATA, :HORA, :ESTACAO)");
    // Date and time come from this one reading, so an entry written around midnight cannot mix two
    // days.
    const QDateTime agora = QDateTime::currentDateTime();
    sqldtstLog.SetParam("COD_LOG", 0);
    sqldtstLog.SetParam("TABELA", Tabela);
    sqldtstLog.SetParam("REGISTRO", Registro.toString());
    sqldtstLog.SetParam("OPERACAO", Operacao);
    sqldtstLog.SetParam("USUARIO", Usuario.toInt());
    sqldtstLog.SetParam("LOG", Log);
    sqldtstLog.SetParam("DATA", agora.date());
    // Drops the milliseconds: 14:05:09.730 is stored as 14:05:09.
    sqldtstLog.SetParam("HORA", QTime(agora.time().hour(), agora.time().minute(),
                                      agora.time().second()));
    sqldtstLog.SetParam("ESTACAO", NomeComputador);
    sqldtstLog.ExecSQL();
}

// Each permission is a column of USUARIO, named by joining both words: "CADASTRO" and "PESSOA"
// give CADASTRO_PESSOA. A column name cannot be a bound parameter, so the words are matched
// against a pattern first; an empty word throws.
bool TDados::ValidaAcesso(int pUsuario, const QString& pMenu, const QString& pForm) {
    static const QRegularExpression palavra("^[A-Z][A-Z_]*$");
    if (!palavra.match(pMenu).hasMatch() || !palavra.match(pForm).hasMatch())
        throw db::DatabaseError("Permissão desconhecida: " + pMenu + "_" + pForm);
    sqlqrValidaUsuario.SetSQL("Select " + pMenu + "_" + pForm +
                              " as VALIDA from USUARIO where ID_USUARIO = :P0");
    sqlqrValidaUsuario.SetParam("P0", pUsuario);
    sqlqrValidaUsuario.Open();
    // A user without a row, or with anything but "S" in the column, is refused.
    const bool permitido = !sqlqrValidaUsuario.IsEmpty() &&
                           sqlqrValidaUsuario.FieldByName("VALIDA").AsString() == "S";
    sqlqrValidaUsuario.Close();
    return permitido;
}

} // namespace zudu
