#include "slips/banks/BancoBrasil.h"

#include "slips/engine/Boleto.h"
#include "slips/engine/CodigoBarras.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

namespace zudu::slips {

namespace {

constexpr int kNossoNumeroLivre = 17;
constexpr int kDigitosConta = 8;

bool carteiraDeNumeroLivre(QStringView carteira) {
    return carteira == u"16" || carteira == u"18";
}

bool somenteDigitos(QStringView texto) {
    return !texto.isEmpty() && digitsOnly(texto).size() == texto.size();
}

// The rightmost digits of a nosso numero stored longer than its place in the composed number
// (a six-character agreement with a carteira the bank numbers stores 11); refused when a
// significant digit would be lost.
QString ultimasPosicoes(const QString& nossoNumero, int tamanho) {
    if (nossoNumero.size() <= tamanho)
        return padLeft(nossoNumero, tamanho, u'0');
    const QStringView excedente = QStringView(nossoNumero).left(nossoNumero.size() - tamanho);
    if (excedente.count(u'0') != excedente.size())
        throw ErroBoleto(QStringLiteral("Nosso Número %1 não cabe nas %2 posições que o "
                                        "Convênio deixa no Banco do Brasil.")
                             .arg(nossoNumero)
                             .arg(tamanho));
    return nossoNumero.right(tamanho);
}

} // namespace

TBancoBrasil::TBancoBrasil(TBanco* AOwner) : TBancoClass(AOwner) {
    fpNumero = 1;
    fpDigito = 9;
    fpNome = QStringLiteral("Banco do Brasil");
    fpTamanhoMaximoNossoNum = 0;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 2;
    fpCodigosMoraAceitos = QStringLiteral("123");
}

int TBancoBrasil::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                               const QString&) {
    const QString convenio = Cedente().Convenio.trimmed();
    if (convenio.isEmpty())
        throw ErroBoleto(
            QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    const QString carteira = Carteira.trimmed();
    if (carteira.isEmpty())
        throw ErroBoleto(QStringLiteral(
            "Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));

    const qsizetype tamanhoConvenio = convenio.size();
    const bool numeroLongo = NossoNumero.trimmed().size() > 10;
    if (numeroLongo && ((tamanhoConvenio == 6 && carteiraDeNumeroLivre(carteira)) ||
                        (tamanhoConvenio == 7 && carteira == u"18")))
        return kNossoNumeroLivre;
    if (tamanhoConvenio <= 4)
        return 7;
    if (tamanhoConvenio == 5)
        return 5;
    if (tamanhoConvenio == 6) {
        const bool carteiraCurta =
            carteira == u"12" || carteira == u"15" || carteira == u"17" || carteira == u"18";
        return carteiraCurta ? 5 : 11;
    }
    return 10;
}

// Six-character agreement with carteira 16 or 18 and a number of more than 10 digits: the
// number stands alone in 17 digits, without the agreement and without a check digit.
bool TBancoBrasil::NossoNumeroLivre(const TTitulo& Titulo, const QString& NossoNumero) {
    return Cedente().Convenio.size() == 6 &&
           CalcularTamMaximoNossoNumero(Titulo.Carteira(), NossoNumero) == kNossoNumeroLivre;
}

QString TBancoBrasil::FormatarNossoNumero(const TTitulo& Titulo) {
    const QString& convenio = Cedente().Convenio;
    const QString& nossoNumero = Titulo.NossoNumero();
    if (NossoNumeroLivre(Titulo, nossoNumero))
        return padLeft(nossoNumero, kNossoNumeroLivre, u'0');
    // Asked for its failures (no agreement, no carteira) in every case.
    CalcularTamMaximoNossoNumero(Titulo.Carteira(), nossoNumero);
    switch (convenio.size()) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return padLeft(convenio, 4, u'0') + ultimasPosicoes(nossoNumero, 7);
    case 5:
    case 6:
        return padLeft(convenio, 6, u'0') + ultimasPosicoes(nossoNumero, 5);
    case 7:
        return convenio + nossoNumero.right(10);
    default:
        return nossoNumero;
    }
}

QString TBancoBrasil::CalcularDigitoVerificador(const TTitulo& Titulo) {
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 9;
    fpModulo.MultiplicadorFinal = 2;
    fpModulo.Documento = FormatarNossoNumero(Titulo);
    fpModulo.Calcular();
    const int resto = fpModulo.ModuloFinal();
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

QString TBancoBrasil::MontarCampoNossoNumero(const TTitulo& Titulo) {
    const QString composto = FormatarNossoNumero(Titulo);
    if (Cedente().Convenio.size() == 7 ||
        NossoNumeroLivre(Titulo, digitsOnly(Titulo.NossoNumero())))
        return composto;
    return composto + u'-' + CalcularDigitoVerificador(Titulo);
}

QString TBancoBrasil::MontarCampoCodigoCedente(const TTitulo&) {
    const TCedente& cedente = Cedente();
    const QString conta = cedente.Conta().trimmed();
    const QString numeroConta = somenteDigitos(conta)
                                    ? stripLeadingZeros(conta)
                                    : QString::number(readInteger(conta).value_or(0));
    return cedente.Agencia() + u'-' + cedente.AgenciaDigito + u'/' + numeroConta + u'-' +
           cedente.ContaDigito;
}

QString TBancoBrasil::MontarCampoCarteira(const TTitulo& Titulo) {
    const QString& modalidade = Cedente().Modalidade;
    return modalidade.isEmpty() ? Titulo.Carteira() : Titulo.Carteira() + u'/' + modalidade;
}

QString TBancoBrasil::CampoLivre(const TTitulo& Titulo) {
    const TCedente& cedente = Cedente();
    const qsizetype tamanhoConvenio = cedente.Convenio.size();
    if (tamanhoConvenio >= 8)
        throw ErroBoleto(QStringLiteral("Convênio do Banco do Brasil com 8 ou mais caracteres "
                                        "não permite gerar um código de barras válido."));
    const QString composto = FormatarNossoNumero(Titulo);
    if (NossoNumeroLivre(Titulo, Titulo.NossoNumero()))
        return cedente.Convenio + composto + QStringLiteral("21");
    if (tamanhoConvenio == 7)
        return QStringLiteral("000000") + composto + Titulo.Carteira();

    const QString conta = stripLeadingZeros(digitsOnly(cedente.Conta()));
    if (conta.size() > kDigitosConta)
        throw ErroBoleto(QStringLiteral("Conta do Cedente com mais de 8 dígitos não cabe no "
                                        "código de barras do Banco do Brasil."));
    return composto + padLeft(digitsOnly(cedente.Agencia()), 4, u'0') +
           padLeft(conta, kDigitosConta, u'0') + Titulo.Carteira();
}

QString TBancoBrasil::MontarCodigoBarras(const TTitulo& Titulo) {
    const QString campoLivre = CampoLivre(Titulo);
    if (campoLivre.size() != 25 || !somenteDigitos(campoLivre))
        throw ErroBoleto(QStringLiteral("Convênio, carteira, agência e conta não formam um "
                                        "código de barras válido do Banco do Brasil: ") +
                         campoLivre);
    return montarCodigoBarras(fpModulo, fpNumero, Titulo.Vencimento(), Titulo.ValorDocumento(),
                              campoLivre);
}

} // namespace zudu::slips
