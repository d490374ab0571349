/*
 * Makes and checks the stored form of a password. A new hash carries its cost and salt in its own
 * text, so ConfereSenha can repeat the derivation with those values even after the default cost
 * changes. Text without the hash prefix goes through the older reversible cipher, and a match
 * there is reported separately so that the caller can replace the row.
 */
#include "frame/SenhaUsuario.h"

#include "frame/untBiblioteca.h"

#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace zudu {

namespace {

const QString kPrefixo = QStringLiteral("PBKDF2-SHA256");
constexpr int kTamanhoSal = 16;
// Stored hashes of another length are refused, so changing this invalidates the existing rows.
constexpr int kTamanhoHash = 32;
// A stored cost above this is not a row the program wrote: refuse it rather than spin.
constexpr int kCustoMaximo = 10'000'000;

QByteArray pbkdf2(const QString& senha, const QByteArray& sal, int iteracoes) {
    // The derivation works on UTF-8 bytes; another encoding would break stored hashes of passwords
    // with accented letters.
    const QByteArray texto = senha.toUtf8();
    QByteArray saida(kTamanhoHash, '\0');
    if (PKCS5_PBKDF2_HMAC(texto.constData(), static_cast<int>(texto.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()),
                          static_cast<int>(sal.size()), iteracoes, EVP_sha256(), kTamanhoHash,
                          reinterpret_cast<unsigned char*>(saida.data())) != 1)
        throw std::runtime_error("falha ao calcular o hash da senha");
    return saida;
}

bool iguais(const QByteArray& a, const QByteArray& b) {
    // CRYPTO_memcmp takes the same time wherever the bytes differ; it needs equal lengths, hence
    // the size test first.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

ConferenciaSenha confereFormaAntiga(const QString& senha, const QString& armazenada) {
    QString clara;
    try {
        clara = CriptografaTexto("D", armazenada);
    } catch (const std::exception&) {
        // Text that is not hexadecimal, or a cipher key not yet defined, counts as a wrong
        // password rather than stopping the log-on.
        return ConferenciaSenha::Errada;
    }
    return !clara.isEmpty() && iguais(clara.toUtf8(), senha.toUtf8())
               ? ConferenciaSenha::CertaFormaAntiga
               : ConferenciaSenha::Errada;
}

} // namespace

QString GeraHashSenha(const QString& senha, const QByteArray& sal, int iteracoes) {
    // With a 16-byte salt and a cost of 100000 the text has 13 + 1 + 6 + 1 + 32 + 1 + 64 = 118
    // characters, which the column must be able to hold.
    return kPrefixo + '$' + QString::number(iteracoes) + '$' + QString::fromLatin1(sal.toHex()) +
           '$' + QString::fromLatin1(pbkdf2(senha, sal, iteracoes).toHex());
}

QString GeraHashSenha(const QString& senha) {
    QByteArray sal(kTamanhoSal, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kTamanhoSal) != 1)
        throw std::runtime_error("falha ao sortear o sal da senha");
    return GeraHashSenha(senha, sal, kCustoHashSenha);
}

bool SenhaEmHash(const QString& armazenada) {
    // The old form holds only hexadecimal digits, so it cannot begin with this prefix.
    return armazenada.startsWith(kPrefixo + '$');
}

ConferenciaSenha ConfereSenha(const QString& senha, const QString& armazenada) {
    if (armazenada.isEmpty())
        return ConferenciaSenha::Errada;
    if (!SenhaEmHash(armazenada))
        return confereFormaAntiga(senha, armazenada);
    const QStringList partes = armazenada.split('$');
    bool custoOk = false;
    // value() gives an empty string for a missing part, so a short text is parsed without harm and
    // refused by the checks below.
    const int iteracoes = partes.value(1).toInt(&custoOk);
    const QByteArray sal = QByteArray::fromHex(partes.value(2).toLatin1());
    const QByteArray esperado = QByteArray::fromHex(partes.value(3).toLatin1());
    if (partes.size() != 4 || !custoOk || iteracoes < 1 || iteracoes > kCustoMaximo ||
        sal.isEmpty() || esperado.size() != kTamanhoHash)
        return ConferenciaSenha::Errada;
    return iguais(pbkdf2(senha, sal, iteracoes), esperado) ? ConferenciaSenha::Certa
                                                           : ConferenciaSenha::Errada;
}

} // namespace zudu
