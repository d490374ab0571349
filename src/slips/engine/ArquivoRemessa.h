#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The remittance file on disk: its path, its bytes and how it comes into being.
namespace zudu::slips {

QString caminhoNaPasta(const QString& pasta, const QString& nome);

// The records in order, every line ending in CR LF (also the last one, also the lines inside an
// entry), in Windows-1252, or plain ASCII when the accents are removed.
QByteArray conteudoRemessa(const QStringList& ARemessa, bool removerAcentos);

// Writes the content under a temporary name in the same folder and moves it to the path only
// when no file of that name exists: the file appears whole or not at all and never replaces
// another one. False when the name is taken; other failures raise ErroBoleto.
bool gravarArquivoNovo(const QString& caminho, const QByteArray& conteudo);

} // namespace zudu::slips
