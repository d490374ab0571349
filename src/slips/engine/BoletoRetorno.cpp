// Return file reading: the file checks, the layout and the bank, then the layout's reader.
#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/LeituraRetorno.h"
#include "slips/engine/RecordText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zudu::slips {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Failure to open becomes an ErroBoleto that carries the path and the system's own explanation.
// The file closes when arquivo goes out of scope.
QByteArray lerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroBoleto(QStringLiteral("Não foi possível abrir o arquivo de retorno:") + kCrLf +
                         caminho + kCrLf + arquivo.errorString());
    return arquivo.readAll();
}

// Several numbers may lead to one kind, as 8, 33 and 353 do. A number not listed gives no value,
// which LerRetorno reports as an error, so a new bank needs its case here to be recognised from
// its file.
std::optional<TTipoCobranca> tipoCobrancaDoBanco(int numero) {
    switch (numero) {
    case 1:
        return TTipoCobranca::cobBancoDoBrasil;
    case 8:
    case 33:
    case 353:
        return TTipoCobranca::cobSantander;
    case 104:
        return TTipoCobranca::cobCaixaEconomica;
    case 237:
        return TTipoCobranca::cobBradesco;
    case 341:
        return TTipoCobranca::cobItau;
    case 389:
        return TTipoCobranca::cobBancoMercantil;
    case 748:
        return TTipoCobranca::cobSicred;
    case 756:
        return TTipoCobranca::cobBancoob;
    case 41:
        return TTipoCobranca::cobBanrisul;
    default:
        return std::nullopt;
    }
}

} // namespace

// The list is emptied before anything can fail, so an error in the checks below never leaves
// titles of an earlier file. A given stream takes precedence over NomeArqRetorno and is not closed
// here. The layout found is stored in LayoutRemessa, which montarRemessa also reads, so a later
// remittance follows it unless it is set again.
void TBoleto::LerRetorno(QIODevice* AStream) {
    ListadeBoletos.Clear();

    QString caminho;
    QByteArray bytes;
    if (AStream) {
        // A sequential device cannot go back, so it is read from where it stands; any other is
        // read from its start, even if the caller has already moved in it.
        if (!AStream->isSequential())
            AStream->seek(0);
        bytes = AStream->readAll();
    } else {
        if (NomeArqRetorno.isEmpty())
            throw ErroBoleto(QStringLiteral("NomeArqRetorno deve ser informado."));
        // The name is tried first as it stands, as a full path or relative to the current
        // directory, and only then inside DirArqRetorno.
        caminho = QFileInfo(NomeArqRetorno).isFile() ? NomeArqRetorno
                                                     : QDir(DirArqRetorno).filePath(NomeArqRetorno);
        if (!QFileInfo(caminho).isFile())
            throw ErroBoleto(QStringLiteral("Arquivo não encontrado:") + kCrLf + caminho);
        bytes = lerArquivo(caminho);
    }

    // Blank lines are kept, so the list is empty only when there is no text at all. A file that
    // opens with a line break has an empty first line and fails the width test below instead.
    const QStringList linhas = retorno::linhasDoArquivo(bytes);
    if (linhas.isEmpty())
        throw ErroBoleto(QStringLiteral("O Arquivo de Retorno:") + kCrLf + caminho + kCrLf +
                         QStringLiteral("está vazio.") + kCrLf +
                         QStringLiteral(" Não há dados para processar"));

    const QString& primeira = linhas.first();
    QString numeroBanco;
    // The width of the first line alone picks the layout, so trailing blanks lost in transfer make
    // the file unrecognisable. Index 142, the 143rd character, must be '2' for a return file.
    if (primeira.size() == 240) {
        if (primeira[142] != u'2')
            throw ErroBoleto(caminho + kCrLf +
                             QStringLiteral("Não é um arquivo de Retorno de cobrança com layout "
                                            "CNAB240"));
        numeroBanco = primeira.left(3);
        LayoutRemessa = TLayoutRemessa::c240;
    } else if (primeira.size() == 400) {
        if (!primeira.startsWith(u"02RETORNO"))
            throw ErroBoleto(caminho + kCrLf +
                             QStringLiteral("Não é um arquivo de Retorno de cobrança com layout "
                                            "CNAB400"));
        // This header carries the bank number in characters 77 to 79, where the 240 layout has it
        // in the first three.
        numeroBanco = primeira.mid(76, 3);
        LayoutRemessa = TLayoutRemessa::c400;
    } else {
        throw ErroBoleto(caminho + kCrLf +
                         QStringLiteral("Não é um arquivo de  Retorno de cobrança CNAB240 ou "
                                        "CNAB400"));
    }

    // Both sides are compared as three-digit text, so bank 1 matches "001". A file under the
    // correspondent bank's number is accepted without changing the configured bank.
    if (numeroBanco != zeroFilled(Banco.Numero(), 3) &&
        numeroBanco != zeroFilled(Banco.NumeroCorrespondente(), 3)) {
        if (!LeCedenteRetorno)
            throw ErroBoleto(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
        // Text that is not a number and a number without a known kind end in the same error.
        const std::optional<int> numero = readInteger(numeroBanco);
        const std::optional<TTipoCobranca> tipo =
            numero ? tipoCobrancaDoBanco(*numero) : std::nullopt;
        if (!tipo)
            throw ErroBoleto(QStringLiteral("Erro ao configurar o tipo de cobrança.") + kCrLf +
                             QStringLiteral("Número do Banco inválido: ") + numeroBanco);
        // Must come before the reading below, which goes through Banco and has to use the layout
        // of the file's bank. Nothing here switches it back afterwards.
        Banco.setTipoCobranca(*tipo);
    }

    if (LayoutRemessa == TLayoutRemessa::c240)
        Banco.LerRetorno240(linhas);
    else
        Banco.LerRetorno400(linhas);
}

} // namespace zudu::slips
