#pragma once

// User passwords as they are kept in USUARIO.SENHA: a salted PBKDF2-HMAC-SHA256 hash that
// names its algorithm, cost and salt, "PBKDF2-SHA256$<iterations>$<salt hex>$<hash hex>".
// Nothing here can give the password back. Rows written before hashes were introduced hold the
// password enciphered with CriptografaTexto; such a row is still accepted, and the caller
// replaces it with a hash at once.

#include <QByteArray>
#include <QString>

namespace zudu {

// Iterations of a new hash: about 50 ms on an office workstation.
inline constexpr int kCustoHashSenha = 100000;

enum class ConferenciaSenha { Errada, Certa, CertaFormaAntiga };

// A new hash with a fresh random salt.
QString GeraHashSenha(const QString& senha);
QString GeraHashSenha(const QString& senha, const QByteArray& sal, int iteracoes);

// Compares in constant time. An empty or malformed stored value never matches.
ConferenciaSenha ConfereSenha(const QString& senha, const QString& armazenada);

bool SenhaEmHash(const QString& armazenada);

} // namespace zudu
