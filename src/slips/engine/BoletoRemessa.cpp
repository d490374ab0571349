// Remittance writing and the mandatory beneficiary data.
#include "slips/engine/ArquivoRemessa.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RegistroCnab.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace zudu::slips {

namespace {

bool semDigitoAgencia(TTipoCobranca tipo) {
    return tipo == TTipoCobranca::cobCaixaEconomica || tipo == TTipoCobranca::cobCaixaSicob ||
           tipo == TTipoCobranca::cobItau || tipo == TTipoCobranca::cobBanrisul;
}

} // namespace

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

QString TBoleto::GerarRemessaStream(int NumeroRemessa, QIODevice& Stream) {
    if (ListadeBoletos.isEmpty())
        throw ErroBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    const QString nomeArquivo = NomeArqRemessa.isEmpty()
                                    ? Banco.CalcularNomeArquivoRemessa()
                                    : caminhoNaPasta(DirArqRemessa, NomeArqRemessa);

    // A remittance that fails half-way must not leave its counts to the next one.
    const ZerarContadoresLote zerar(Banco.BancoClass(), ZerarContadoresLote::seFalhar);
    QStringList remessa;
    if (LayoutRemessa == TLayoutRemessa::c240) {
        remessa.reserve(ListadeBoletos.Count() + 2);
        remessa.append(Banco.GerarRegistroHeader240(NumeroRemessa));
        for (const auto& titulo : ListadeBoletos)
            remessa.append(Banco.GerarRegistroTransacao240(*titulo));
        remessa.append(Banco.GerarRegistroTrailler240(remessa));
    } else {
        remessa.reserve(ListadeBoletos.Count() * 2 + 2);
        Banco.GerarRegistroHeader400(NumeroRemessa, remessa);
        for (const auto& titulo : ListadeBoletos)
            Banco.GerarRegistroTransacao400(*titulo, remessa);
        Banco.GerarRegistroTrailler400(remessa);
    }

    const QByteArray conteudo = conteudoRemessa(remessa, RemoveAcentosArqRemessa);
    if (Stream.write(conteudo) != conteudo.size())
        throw ErroBoleto(QStringLiteral("Não foi possível gravar a remessa: ") + Stream.errorString());
    return nomeArquivo;
}

QString TBoleto::GerarRemessa(int NumeroRemessa) {
    if (ListadeBoletos.isEmpty())
        throw ErroBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (!QFileInfo(DirArqRemessa).isDir())
        QDir().mkpath(DirArqRemessa);
    if (!QFileInfo(DirArqRemessa).isDir())
        throw ErroBoleto(QStringLiteral("Diretório inválido:\r\n") + DirArqRemessa);

    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    QString nomeArquivo = GerarRemessaStream(NumeroRemessa, memoria);
    if (nomeArquivo.isEmpty())
        return nomeArquivo;
    // Another workstation may have taken the name meanwhile: a default name moves on to the
    // next free one, a name given by the caller is never replaced.
    while (!gravarArquivoNovo(nomeArquivo, memoria.data())) {
        const QString proximo =
            NomeArqRemessa.isEmpty() ? Banco.CalcularNomeArquivoRemessa() : nomeArquivo;
        if (proximo == nomeArquivo)
            throw ErroBoleto(QStringLiteral("O arquivo de remessa já existe:\r\n") + nomeArquivo);
        nomeArquivo = proximo;
    }
    return nomeArquivo;
}

} // namespace zudu::slips
