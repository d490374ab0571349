#include "slips/engine/ArquivoRemessa.h"

#include "platform/text/Cp1252.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zudu::slips {

QString caminhoNaPasta(const QString& pasta, const QString& nome) {
    return QDir(pasta).filePath(nome);
}

namespace {

QByteArray comFinaisCrLf(const QByteArray& bytes) {
    QByteArray saida;
    saida.reserve(bytes.size() + bytes.size() / 200 + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            saida += "\r\n";
        } else {
            saida += c;
        }
    }
    return saida;
}

[[noreturn]] void falhaGravacao(const QString& caminho, const QString& motivo) {
    throw ErroBoleto(QStringLiteral("Não foi possível gravar o arquivo de remessa:\r\n") + caminho +
                     QStringLiteral("\r\n") + motivo);
}

// Moves the file to a name that must not exist yet. Some file systems lack the no-replace
// rename; a hard link refuses an existing name just as well.
bool moverSemSubstituir(const QByteArray& origem, const QByteArray& destino, int& erro) {
    if (::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    erro = errno;
    if (erro != EINVAL && erro != ENOSYS && erro != ENOTSUP)
        return false;
    if (::link(origem.constData(), destino.constData()) != 0) {
        erro = errno;
        return false;
    }
    ::unlink(origem.constData());
    return true;
}

} // namespace

QByteArray conteudoRemessa(const QStringList& ARemessa, bool removerAcentos) {
    QString texto;
    qsizetype tamanho = 0;
    for (const QString& registro : ARemessa)
        tamanho += registro.size() + 2;
    texto.reserve(tamanho);
    for (const QString& registro : ARemessa) {
        texto += registro;
        texto += u"\r\n";
    }
    if (removerAcentos)
        texto = removeAccents(texto);
    return comFinaisCrLf(zudu::text::toCp1252(texto));
}

bool gravarArquivoNovo(const QString& caminho, const QByteArray& conteudo) {
    const QFileInfo destino(caminho);
    QTemporaryFile temporario(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() +
                              QStringLiteral(".XXXXXX"));
    if (!temporario.open())
        falhaGravacao(caminho, temporario.errorString());
    // A temporary file is private to its owner; the remittance gets the usual permissions.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(temporario.handle(), 0666 & ~mascara);
    if (temporario.write(conteudo) != conteudo.size() || !temporario.flush() ||
        ::fsync(temporario.handle()) != 0)
        falhaGravacao(caminho, temporario.errorString());
    int erro = 0;
    if (moverSemSubstituir(QFile::encodeName(temporario.fileName()),
                           QFile::encodeName(destino.absoluteFilePath()), erro)) {
        temporario.setAutoRemove(false);
        return true;
    }
    if (erro == EEXIST)
        return false;
    falhaGravacao(caminho, QString::fromLocal8Bit(std::strerror(erro)));
}

} // namespace zudu::slips
