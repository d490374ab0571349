#pragma once

// The log-on rule shared by the start-up window, the log-off dialog and the password
// authorisation: which user a chosen name and a typed password identify.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace zudu {

class TDados;

inline constexpr int kTamanhoMinimoSenha = 3;
// The user window's limits, used for every password set from now on.
inline constexpr int kTamanhoMaximoSenha = 5;
// What the log-on and authorisation edits accept.
inline constexpr int kTamanhoEditSenha = 10;

struct UsuarioIdentificado {
    int codigo = 0;
    QString nome;
    bool administrador = false;
};

// The names of the active users, sorted.
QStringList NomesUsuariosAtivos(db::Connection& conexao);
// Active users that have no password yet (the first administrator of a new database).
QStringList UsuariosSemSenha(db::Connection& conexao);

// The first active user (by key) of that name whose password matches. A password shorter than
// kTamanhoMinimoSenha or no name is refused without reading the database. Only that name's
// rows are read. A row still in the old enciphered form is rewritten as a hash.
std::optional<UsuarioIdentificado> IdentificaUsuario(db::Connection& conexao, const QString& nome,
                                                     const QString& senha);

// Gives the first password to the active user of that name whose password is empty; nothing
// when there is none (another workstation was quicker) or the password is out of limits.
std::optional<UsuarioIdentificado> DefinePrimeiraSenha(db::Connection& conexao, const QString& nome,
                                                       const QString& senha);

// Puts the user into the log-on state of the data module.
void RegistraLogon(TDados& dados, const UsuarioIdentificado& usuario);

// Failed password attempts in a row, for the whole program: from the fifth on, the next try
// must wait a few seconds.
class ControleTentativas {
public:
    static constexpr int kLimite = 5;
    static constexpr std::chrono::milliseconds kEspera{5000};

    void RegistraFalha();
    void RegistraSucesso();
    // Milliseconds left before the next try is taken; 0 when it may go ahead.
    qint64 EsperaRestante() const;

    // Milliseconds of a monotonic clock; tests set their own.
    std::function<qint64()> Relogio;

private:
    qint64 agora() const;
    int falhas_ = 0;
    qint64 liberaEm_ = 0;
};

ControleTentativas& TentativasSenha();

// The text shown while a try must wait.
QString MensagemEsperaTentativas(qint64 esperaMs);

} // namespace zudu
