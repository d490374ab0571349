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

// The text in Windows-1252 with CR LF after every line, written straight into the buffer:
// remittances run to tens of megabytes.
char* acrescentarLinhas(char* saida, QStringView texto) {
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c >= 0x20 && c < 0x80) {
            *saida++ = static_cast<char>(c);
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            *saida++ = '\r';
            *saida++ = '\n';
        } else if (c < 0x80) {
            *saida++ = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && texto[i + 1].isLowSurrogate()) {
            ++i; // no character beyond the basic plane is in the code page
            *saida++ = '?';
        } else {
            const int byte = zudu::text::cp1252Byte(c);
            *saida++ = byte < 0 ? '?' : static_cast<char>(byte);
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
    // One byte per character and a CR LF per entry; only a lone CR or LF inside an entry needs
    // more (two bytes), so room for twice the largest entry is kept free before each one.
    qsizetype tamanho = 0;
    qsizetype maior = 0;
    for (const QString& registro : ARemessa) {
        tamanho += registro.size() + 2;
        maior = qMax(maior, registro.size());
    }
    QByteArray conteudo(tamanho + 2 * maior + 2, Qt::Uninitialized);
    qsizetype usado = 0;
    for (const QString& registro : ARemessa) {
        const qsizetype necessario = usado + 2 * registro.size() + 2;
        if (necessario > conteudo.size())
            conteudo.resize(qMax(necessario, conteudo.size() + conteudo.size() / 2));
        char* fim = acrescentarLinhas(conteudo.data() + usado,
                                      removerAcentos ? removeAccents(registro) : registro);
        *fim++ = '\r';
        *fim++ = '\n';
        usado = fim - conteudo.constData();
    }
    conteudo.truncate(usado);
    return conteudo;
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
