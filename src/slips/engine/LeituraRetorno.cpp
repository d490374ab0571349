/*
 * Splits the raw bytes of a return file into lines of text and reads numbers, amounts and dates
 * from fields of those lines. linhasDoArquivo chooses the encoding from the opening bytes; numero
 * is the strict integer reader the field functions lean on. They differ in how they treat a bad
 * field: valor gives zero, dataSeMaiorQueZero the caller's default, and inteiroObrigatorio throws
 * with the line number.
 */
#include "slips/engine/LeituraRetorno.h"

#include "platform/text/Cp1252.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace zudu::slips::retorno {

std::optional<qint64> numero(QStringView campo) {
    // Read here rather than through QString::toLongLong, which copies every field it reads.
    campo = campo.trimmed();
    const bool negativo = campo.startsWith(u'-');
    if (negativo || campo.startsWith(u'+'))
        campo = campo.sliced(1);
    // Eighteen digits always fit in a qint64, so the loop needs no overflow test. A blank field or
    // a sign on its own ends here as no number.
    if (campo.isEmpty() || campo.size() > 18)
        return std::nullopt;
    qint64 valor = 0;
    for (const QChar c : campo) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return negativo ? -valor : valor;
}

zudu::db::Currency valor(QStringView campo) {
    // The last two digits are the cents: "0000012345" is 123.45. A blank or unreadable field
    // counts as zero.
    return zudu::db::Currency::fromScaled(numero(campo).value_or(0), 2);
}

namespace {

int digitos(QStringView texto) {
    int valor = 0;
    for (const QChar c : texto)
        valor = valor * 10 + (c.unicode() - u'0');
    return valor;
}

} // namespace

QDate data(QStringView campo, QStringView formato, const Clock& relogio) {
    // The usual case, a field of digits as wide as "ddmmyy" or "ddmmyyyy", is read without the
    // general parser, which costs more than the rest of a detail line.
    const bool simples = (formato == u"ddmmyy" || formato == u"ddmmyyyy") &&
                         campo.size() == formato.size() && numero(campo) && campo.front().isDigit();
    if (!simples)
        return textToDate(campo, formato, {}, relogio);
    int ano = digitos(campo.sliced(4));
    if (campo.size() == 6) {
        // The hundred years that begin 50 years before the current one, as textToDate reads.
        const int inicio = relogio.today().year() - 50;
        // The two digits are first placed in the century of inicio, then moved on if they fall
        // before it. In 2025 inicio is 1975: 80 gives 1980, while 24 gives 1924 and so becomes
        // 2024.
        ano += inicio - inicio % 100;
        if (ano < inicio)
            ano += 100;
    }
    const QDate lida(ano, digitos(campo.sliced(2, 2)), digitos(campo.sliced(0, 2)));
    // An impossible day such as 31 February gives a null date, not an error.
    return lida.isValid() ? lida : QDate();
}

QDate dataSeMaiorQueZero(QStringView campo, QStringView formato, const Clock& relogio,
                         QDate padrao) {
    // Zeros, blanks and text that is no number all give padrao, without trying to read a date.
    return numero(campo).value_or(0) > 0 ? data(campo, formato, relogio) : padrao;
}

QDate dataSeNaoZeros(QStringView campo, QStringView formato, const Clock& relogio, QDate padrao) {
    // Only a field of zeros exactly as long as formato gives padrao; a blank one still goes to
    // data, unlike in dataSeMaiorQueZero.
    return campo == QString(formato.size(), u'0') ? padrao : data(campo, formato, relogio);
}

int inteiroObrigatorio(QStringView campo, int linha) {
    const std::optional<qint64> valor = numero(campo);
    // The cast there and back catches numbers too large for int: 3000000000 is read well but
    // returns changed, so it is refused. linha serves only the message.
    if (!valor || *valor != static_cast<int>(*valor))
        throw ErroBoleto(QStringLiteral("Linha %1 do arquivo de retorno: '%2' não é um número "
                                        "válido")
                             .arg(linha)
                             .arg(campo));
    return static_cast<int>(*valor);
}

namespace {

// Works on bytes and on decoded text alike; linha builds each line from its start and length. The
// 240 is the narrower record width and only sizes the reservation.
template <class Texto, class Linha> QStringList dividirLinhas(const Texto& texto, Linha linha) {
    QStringList linhas;
    linhas.reserve(texto.size() / 240 + 1);
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const auto c = texto[i];
        if (c != '\r' && c != '\n')
            continue;
        linhas.append(linha(inicio, i - inicio));
        // A carriage return followed by a line feed ends one line, not two; either one alone also
        // ends a line. "A\r\n\r\nB" gives "A", "" and "B".
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    // Keeps a last line that has no terminator, while a terminator at the very end adds no empty
    // line.
    if (inicio < texto.size())
        linhas.append(linha(inicio, texto.size() - inicio));
    return linhas;
}

// Each byte's character, taken once from the codec; return files run to tens of megabytes.
const std::array<char16_t, 256>& caracteresCp1252() {
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            t[b] = zudu::text::fromCp1252(QByteArrayView(&byte, 1)).at(0).unicode();
        }
        return t;
    }();
    return tabela;
}

} // namespace

QStringList linhasDoArquivo(const QByteArray& bytes) {
    // Only a mark at the start selects Unicode; without one the bytes are read as Windows-1252.
    // The mark is cut off before splitting, so it does not count in the first line's width, which
    // LerRetorno tests.
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    if (utf16le || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decodificador(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString texto = decodificador(QByteArrayView(bytes).sliced(2));
        return dividirLinhas(texto, [&](qsizetype de, qsizetype n) { return texto.sliced(de, n); });
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QString texto = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
        return dividirLinhas(texto, [&](qsizetype de, qsizetype n) { return texto.sliced(de, n); });
    }
    const std::array<char16_t, 256>& tabela = caracteresCp1252();
    return dividirLinhas(bytes, [&](qsizetype de, qsizetype n) {
        const QByteArrayView bytesDaLinha = QByteArrayView(bytes).sliced(de, n);
        // Bytes below 0x80 are the same characters in Latin-1 and Windows-1252, so a plain line
        // can skip the table with the same result.
        const bool ascii = std::all_of(bytesDaLinha.begin(), bytesDaLinha.end(),
                                       [](char c) { return (c & 0x80) == 0; });
        if (ascii)
            return QString::fromLatin1(bytesDaLinha);
        QString linha(n, Qt::Uninitialized);
        char16_t* destino = reinterpret_cast<char16_t*>(linha.data());
        // The string starts uninitialised, so the loop must fill all n places. The index goes
        // through unsigned char because a signed char above 0x7F would be negative.
        for (qsizetype i = 0; i < n; ++i)
            destino[i] = tabela[static_cast<unsigned char>(bytesDaLinha[i])];
        return linha;
    });
}

} // namespace zudu::slips::retorno
