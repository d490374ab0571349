// Remittance writing and the mandatory beneficiary data.
#include "slips/engine/ArquivoRemessa.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RegistroCnab.h"

#include <QDir>
#include <QFileInfo>

namespace zudu::slips {

namespace {

// Kinds of collection for which ChecarDadosObrigatorios accepts an empty branch digit.
bool semDigitoAgencia(TTipoCobranca tipo) {
    return tipo == TTipoCobranca::cobCaixaEconomica || tipo == TTipoCobranca::cobCaixaSicob ||
           tipo == TTipoCobranca::cobItau || tipo == TTipoCobranca::cobBanrisul;
}

} // namespace

// Stops at the first missing item, so the order of the tests decides which message the user sees.
// It only reads, which lets GerarRemessa call it once ahead of montarRemessa, where it runs again.
void TBoleto::ChecarDadosObrigatorios() {
    if (Cedente.Nome.isEmpty())
        throw ErroBoleto(QStringLiteral("Nome do cedente não informado"));
    if (Cedente.Conta().isEmpty())
        throw ErroBoleto(QStringLiteral("Conta não informada"));
    if (Cedente.ContaDigito.isEmpty())
        throw ErroBoleto(QStringLiteral("Dígito da conta não informado"));
    if (Cedente.Agencia().isEmpty())
        throw ErroBoleto(QStringLiteral("Agência não informada"));
    if (Cedente.AgenciaDigito.isEmpty() && !semDigitoAgencia(Banco.TipoCobranca()))
        throw ErroBoleto(QStringLiteral("Dígito da agência não informado"));
}

namespace {

// The records of the titles in the file's bytes, and the name of the file they are meant for.
QByteArray montarRemessa(TBoleto& boleto, int NumeroRemessa, QString& nomeArquivo) {
    // These checks are the only ones on the GerarRemessaStream path, so they must stay here
    // although GerarRemessa has already made them.
    if (boleto.ListadeBoletos.isEmpty())
        throw ErroBoleto(QStringLiteral("Lista de Boletos está vazia"));
    boleto.ChecarDadosObrigatorios();
    TBanco& banco = boleto.Banco;
    // A name set by the caller is placed in DirArqRemessa; without one the bank works out a name,
    // which may come back empty.
    nomeArquivo = boleto.NomeArqRemessa.isEmpty()
                      ? banco.CalcularNomeArquivoRemessa()
                      : caminhoNaPasta(boleto.DirArqRemessa, boleto.NomeArqRemessa);

    // A remittance that fails half-way must not leave its counts to the next one.
    const ZerarContadoresLote zerar(banco.BancoClass(), ZerarContadoresLote::seFalhar);
    QStringList remessa;
    if (boleto.LayoutRemessa == TLayoutRemessa::c240) {
        remessa.reserve(boleto.ListadeBoletos.Count() + 2);
        remessa.append(banco.GerarRegistroHeader240(NumeroRemessa));
        for (const auto& titulo : boleto.ListadeBoletos)
            remessa.append(banco.GerarRegistroTransacao240(*titulo));
        // The trailer receives the records gathered so far, so it has to be made after the header
        // and the last title.
        remessa.append(banco.GerarRegistroTrailler240(remessa));
    } else {
        // Room for two records per title plus header and trailer. This only saves reallocations;
        // the bank may append more or fewer.
        remessa.reserve(boleto.ListadeBoletos.Count() * 2 + 2);
        banco.GerarRegistroHeader400(NumeroRemessa, remessa);
        for (const auto& titulo : boleto.ListadeBoletos)
            banco.GerarRegistroTransacao400(*titulo, remessa);
        banco.GerarRegistroTrailler400(remessa);
    }
    return conteudoRemessa(remessa, boleto.RemoveAcentosArqRemessa);
}

} // namespace

// The whole content is built before the first byte is written, so a title that fails leaves the
// stream untouched. The returned name is only the one the file is meant to have; nothing is saved
// under it here.
QString TBoleto::GerarRemessaStream(int NumeroRemessa, QIODevice& Stream) {
    QString nomeArquivo;
    const QByteArray conteudo = montarRemessa(*this, NumeroRemessa, nomeArquivo);
    // A short write counts as a failure too, although part of the content may already be in the
    // stream by then.
    if (Stream.write(conteudo) != conteudo.size())
        throw ErroBoleto(QStringLiteral("Não foi possível gravar a remessa: ") +
                         Stream.errorString());
    return nomeArquivo;
}

QString TBoleto::GerarRemessa(int NumeroRemessa) {
    // Checked before the folder is touched, so that an empty list or missing beneficiary data does
    // not leave a new directory behind.
    if (ListadeBoletos.isEmpty())
        throw ErroBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (!QFileInfo(DirArqRemessa).isDir())
        QDir().mkpath(DirArqRemessa);
    // The result of mkpath is not used; this second look at the folder decides, and it also covers
    // a path that exists but is not a directory.
    if (!QFileInfo(DirArqRemessa).isDir())
        throw ErroBoleto(QStringLiteral("Diretório inválido:\r\n") + DirArqRemessa);

    QString nomeArquivo;
    const QByteArray conteudo = montarRemessa(*this, NumeroRemessa, nomeArquivo);
    // An empty name means there is nowhere to write: no file is made, and the caller can tell only
    // from the empty result.
    if (nomeArquivo.isEmpty())
        return nomeArquivo;
    // Another workstation may have taken the name meanwhile: a default name moves on to the
    // next free one, a name given by the caller is never replaced.
    while (!gravarArquivoNovo(nomeArquivo, conteudo)) {
        // With a caller's name proximo equals nomeArquivo, so the first collision throws. With a
        // default name the loop goes on as long as the bank offers a different one, and throws
        // when it repeats itself. The same content is used for each attempt.
        const QString proximo =
            NomeArqRemessa.isEmpty() ? Banco.CalcularNomeArquivoRemessa() : nomeArquivo;
        if (proximo == nomeArquivo)
            throw ErroBoleto(QStringLiteral("O arquivo de remessa já existe:\r\n") + nomeArquivo);
        nomeArquivo = proximo;
    }
    return nomeArquivo;
}

} // namespace zudu::slips
