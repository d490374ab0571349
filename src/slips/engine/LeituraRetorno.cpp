#include "slips/engine/LeituraRetorno.h"

#include "platform/text/Cp1252.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <QStringDecoder>

namespace zudu::slips::retorno {

std::optional<qint64> numero(QStringView campo) {
    bool ok = false;
    const qint64 valor = campo.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(valor) : std::nullopt;
}

QDate data(QStringView campo, QStringView formato, const Clock& relogio) {
    return textToDate(campo, formato, {}, relogio);
}

QDate dataSeMaiorQueZero(QStringView campo, QStringView formato, const Clock& relogio,
                         QDate padrao) {
    return numero(campo).value_or(0) > 0 ? data(campo, formato, relogio) : padrao;
}

QDate dataSeNaoZeros(QStringView campo, QStringView formato, const Clock& relogio, QDate padrao) {
    return campo == QString(formato.size(), u'0') ? padrao : data(campo, formato, relogio);
}

int inteiroObrigatorio(QStringView campo, int linha) {
    const std::optional<int> valor = readInteger(campo);
    if (!valor)
        throw ErroBoleto(QStringLiteral("Linha %1 do arquivo de retorno: '%2' não é um número "
                                        "válido")
                             .arg(linha)
                             .arg(campo));
    return *valor;
}

namespace {

QString decodificar(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    if (utf16le || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decodificador(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decodificador(QByteArrayView(bytes).sliced(2));
    }
    return zudu::text::fromCp1252(bytes);
}

} // namespace

QStringList linhasDoArquivo(const QByteArray& bytes) {
    const QString texto = decodificar(bytes);
    QStringList linhas;
    linhas.reserve(texto.size() / 240 + 1);
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        linhas.append(texto.sliced(inicio, i - inicio));
        if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size())
        linhas.append(texto.sliced(inicio));
    return linhas;
}

} // namespace zudu::slips::retorno
