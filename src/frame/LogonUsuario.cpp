/*
 * Turns a typed name and password into a user by querying USUARIO and leaving the comparison to
 * ConfereSenha. A caller asks EsperaRestante first, then identifies the user, reports the outcome
 * to the shared attempt counter and, for a log-on, passes the result to RegistraLogon. Refusals
 * come back as nullopt without a reason, so the caller can show only a general message.
 */
#include "frame/LogonUsuario.h"

#include "frame/SenhaUsuario.h"
#include "frame/untDados.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>

namespace zudu {

namespace {

QStringList nomes(db::Query& q) {
    QStringList lista;
    for (q.First(); !q.Eof(); q.Next())
        lista << q.FieldByName("NOME").AsString();
    return lista;
}

// The query must stand on a row and have selected these three columns.
UsuarioIdentificado usuarioDaLinha(const db::Query& q) {
    return {q.FieldByName("ID_USUARIO").AsInteger(), q.FieldByName("NOME").AsString(),
            q.FieldByName("ADMINISTRADOR").AsString() == "S"};
}

// Spends the time of one comparison, so that a name without a matching row answers as slowly
// as a wrong password.
void comparacaoVazia(const QString& senha) {
    // The salt length and cost match those of a new hash, so ConfereSenha runs the full derivation
    // instead of returning early on a malformed value.
    static const QString hash = GeraHashSenha(QString(), QByteArray(16, 'z'), kCustoHashSenha);
    ConfereSenha(senha, hash);
}

void gravaHash(db::Connection& conexao, int codigo, const QString& anterior, const QString& senha) {
    db::Query q(conexao);
    // The old value in the where clause keeps a password changed in the meantime from being
    // overwritten; in that case no row is updated and the log-on still stands.
    q.SetSQL("update USUARIO set SENHA = :SENHA where ID_USUARIO = :ID and SENHA = :ANTERIOR");
    q.SetParam("SENHA", GeraHashSenha(senha));
    q.SetParam("ID", codigo);
    q.SetParam("ANTERIOR", anterior);
    q.ExecSQL();
}

} // namespace

QStringList NomesUsuariosAtivos(db::Connection& conexao) {
    db::Query q(conexao);
    q.SetSQL("Select NOME from USUARIO WHERE ATIVO =:P1 order by NOME");
    q.SetParam("P1", "S");
    q.Open();
    return nomes(q);
}

QStringList UsuariosSemSenha(db::Connection& conexao) {
    db::Query q(conexao);
    // coalesce makes a null SENHA count as empty, the same test DefinePrimeiraSenha applies.
    q.SetSQL("select NOME from USUARIO where ATIVO = 'S' and coalesce(SENHA, '') = '' "
             "order by NOME");
    q.Open();
    return nomes(q);
}

std::optional<UsuarioIdentificado> IdentificaUsuario(db::Connection& conexao, const QString& nome,
                                                     const QString& senha) {
    if (senha.size() < kTamanhoMinimoSenha || nome.isEmpty())
        return std::nullopt;
    db::Query q(conexao);
    q.SetSQL("select ID_USUARIO, NOME, SENHA, ADMINISTRADOR from USUARIO "
             "where NOME = :NOME and ATIVO = 'S' order by ID_USUARIO");
    q.SetParam("NOME", nome);
    q.Open();
    if (q.IsEmpty())
        comparacaoVazia(senha);
    // Several active users may share a name, so a wrong password only moves on to the next row.
    for (q.First(); !q.Eof(); q.Next()) {
        const QString armazenada = q.FieldByName("SENHA").AsString();
        const ConferenciaSenha resultado = ConfereSenha(senha, armazenada);
        if (resultado == ConferenciaSenha::Errada)
            continue;
        const UsuarioIdentificado usuario = usuarioDaLinha(q);
        // The typed password has just matched, so this is the moment when its hash can be made.
        if (resultado == ConferenciaSenha::CertaFormaAntiga)
            gravaHash(conexao, usuario.codigo, armazenada, senha);
        return usuario;
    }
    return std::nullopt;
}

std::optional<UsuarioIdentificado> DefinePrimeiraSenha(db::Connection& conexao, const QString& nome,
                                                       const QString& senha) {
    if (senha.size() < kTamanhoMinimoSenha || senha.size() > kTamanhoMaximoSenha)
        return std::nullopt;
    db::Query q(conexao);
    q.SetSQL("select first 1 ID_USUARIO, NOME, ADMINISTRADOR from USUARIO where NOME = :NOME "
             "and ATIVO = 'S' and coalesce(SENHA, '') = '' order by ID_USUARIO");
    q.SetParam("NOME", nome);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    const UsuarioIdentificado usuario = usuarioDaLinha(q);
    // The empty-password test is repeated in the update: if another workstation set one after the
    // select, no row changes and the result is nullopt.
    q.SetSQL("update USUARIO set SENHA = :SENHA where ID_USUARIO = :ID "
             "and coalesce(SENHA, '') = ''");
    q.SetParam("SENHA", GeraHashSenha(senha));
    q.SetParam("ID", usuario.codigo);
    if (q.ExecSQL() != 1)
        return std::nullopt;
    return usuario;
}

void RegistraLogon(TDados& dados, const UsuarioIdentificado& usuario) {
    dados.CodigoUsuario = usuario.codigo;
    dados.NomeUsuario = usuario.nome;
    dados.Administrador = usuario.administrador;
}

qint64 ControleTentativas::agora() const {
    if (Relogio)
        return Relogio();
    // Started on the first call and kept for the life of the program.
    static QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

void ControleTentativas::RegistraFalha() {
    // The count is not reset when the wait ends, so a sixth failure starts a new wait at once. A
    // fifth failure at 1000 ms sets liberaEm_ to 6000.
    if (++falhas_ >= kLimite)
        liberaEm_ = agora() + kEspera.count();
}

void ControleTentativas::RegistraSucesso() {
    falhas_ = 0;
    liberaEm_ = 0;
}

qint64 ControleTentativas::EsperaRestante() const {
    // Zero means no wait was set; once the release time has passed, the negative difference is
    // raised to 0.
    return liberaEm_ == 0 ? 0 : std::max<qint64>(0, liberaEm_ - agora());
}

ControleTentativas& TentativasSenha() {
    // One counter serves log-on and authorisation, so failures in either window add up.
    static ControleTentativas controle;
    return controle;
}

QString MensagemEsperaTentativas(qint64 esperaMs) {
    // Rounds up to whole seconds: 4001 ms shows 5 and 1 ms shows 1, not 0.
    return QStringLiteral("Muitas tentativas incorretas. Aguarde %1 segundos e tente novamente.")
        .arg((esperaMs + 999) / 1000);
}

} // namespace zudu
