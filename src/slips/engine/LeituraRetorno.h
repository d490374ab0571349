#pragma once

#include "platform/db/Currency.h"
#include "slips/engine/Clock.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Reading the fields of a return file. A field beyond the end of a short line reads as blank,
// so no line, however short, long or garbled, is read outside its characters.
namespace zudu::slips::retorno {

// Positions 1-based and inclusive, as the record tables give them.
inline QStringView campo(const QString& linha, int de, int ate) {
    const qsizetype inicio = qMax(de, 1) - 1;
    if (inicio >= linha.size() || ate < de)
        return {};
    return QStringView(linha).sliced(inicio, qMin<qsizetype>(ate - de + 1, linha.size() - inicio));
}

inline QStringView trecho(const QString& linha, int de, int tamanho) {
    return campo(linha, de, de + tamanho - 1);
}

// The trimmed field as a whole number, nothing when it does not read.
std::optional<qint64> numero(QStringView campo);
// An amount in cents; 0 when the field is not a number.
zudu::db::Currency valor(QStringView campo);

// "ddmmyy" or "ddmmyyyy"; no date when the text is not a valid date.
QDate data(QStringView campo, QStringView formato, const Clock& relogio);
// The date only when the field reads as a number above 0, else the given default.
QDate dataSeMaiorQueZero(QStringView campo, QStringView formato, const Clock& relogio,
                         QDate padrao);
// Likewise when the field is not all zeros.
QDate dataSeNaoZeros(QStringView campo, QStringView formato, const Clock& relogio, QDate padrao);

// A code the format requires to be a number: the reading stops with a message when it is not.
int inteiroObrigatorio(QStringView campo, int linha);

// The file's lines: Windows-1252 unless it starts with a UTF-8 or UTF-16 byte-order mark; CR LF,
// LF or CR end a line; a break at the very end opens no further line.
QStringList linhasDoArquivo(const QByteArray& bytes);

} // namespace zudu::slips::retorno
