/*
 * Composes the nosso numero for Banco do Brasil, its check digit, the printed fields and the
 * 25-digit free field of the barcode. The length of the Convenio steers it: TamanhoMaximo derives
 * the room for the number, and ComporNossoNumero joins the two. The printed field and CampoLivre
 * both start from that result, whose livre mark says that a 17-position number stands without the
 * agreement. The check digit and the barcode share fpModulo, so DigitoVerificador sets it up again
 * on each call.
 */
#include "slips/banks/BancoBrasil.h"

#include "slips/engine/Boleto.h"
#include "slips/engine/CodigoBarras.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <QVarLengthArray>
#include <algorithm>

namespace zudu::slips {

namespace {

constexpr int kNossoNumeroLivre = 17;
constexpr int kDigitosConta = 8;

bool carteiraDeNumeroLivre(QStringView carteira) {
    return carteira == u"16" || carteira == u"18";
}

// Accepts only ASCII 0 to 9, where QChar::isDigit would also take digits of other scripts; an
// empty text is refused.
bool somenteDigitos(QStringView texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Zero-filled on the left to the width; a longer text keeps its leftmost characters.
void anexarComZeros(QString& destino, QStringView texto, int largura) {
    for (qsizetype i = texto.size(); i < largura; ++i)
        destino.append(u'0');
    // With width 6, "12345" becomes "012345".
    destino.append(texto.left(largura));
}

// The digits of a text, as a number: other characters and leading zeros left out.
QVarLengthArray<QChar, 16> digitosSignificativos(QStringView texto) {
    QVarLengthArray<QChar, 16> digitos;
    for (QChar c : texto) {
        // A zero counts only after another digit has been kept: "0012-30" gives "1230".
        if (c >= u'0' && c <= u'9' && (c != u'0' || !digitos.isEmpty()))
            digitos.append(c);
    }
    return digitos;
}

QStringView semZerosAEsquerda(QStringView texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u'0')
        ++i;
    return texto.mid(i);
}

// The nosso numero in its place of the composed number. One stored longer than its place (a
// six-character agreement with a carteira the bank numbers stores 11) gives its rightmost
// digits, and is refused when a significant digit would be lost.
void anexarNossoNumero(QString& destino, const QString& nossoNumero, int tamanho) {
    // With 5 places, "00000012345" passes and gives "12345", while "00000123456" has six
    // significant digits and is refused.
    if (nossoNumero.size() > tamanho && semZerosAEsquerda(nossoNumero).size() > tamanho)
        throw ErroBoleto(QStringLiteral("Nosso Número %1 não cabe nas %2 posições que o "
                                        "Convênio deixa no Banco do Brasil.")
                             .arg(nossoNumero)
                             .arg(tamanho));
    anexarComZeros(destino, QStringView(nossoNumero).right(tamanho), tamanho);
}

} // namespace

TBancoBrasil::TBancoBrasil(TBanco* AOwner) : TBancoClass(AOwner) {
    fpNumero = 1;
    fpDigito = 9;
    fpNome = QStringLiteral("Banco do Brasil");
    // No fixed maximum fits here: it varies with agreement and carteira, and
    // CalcularTamMaximoNossoNumero works it out for each case.
    fpTamanhoMaximoNossoNum = 0;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 2;
    fpCodigosMoraAceitos = QStringLiteral("123");
}

int TBancoBrasil::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                               const QString&) {
    return TamanhoMaximo(Carteira, NossoNumero);
}

// Throws when the agreement or the carteira is blank, so callers also rely on it as a check. An
// empty number is accepted and counts as a short one.
int TBancoBrasil::TamanhoMaximo(QStringView carteiraInformada, QStringView nossoNumero) {
    const QStringView convenio = QStringView(Cedente().Convenio).trimmed();
    if (convenio.isEmpty())
        throw ErroBoleto(
            QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    const QStringView carteira = carteiraInformada.trimmed();
    if (carteira.isEmpty())
        throw ErroBoleto(QStringLiteral(
            "Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));

    const qsizetype tamanhoConvenio = convenio.size();
    // The length of the number itself selects the 17-position form: with a six-character agreement
    // and carteira 18, a number of 11 characters gives 17, but one of 10 gives 5.
    const bool numeroLongo = nossoNumero.trimmed().size() > 10;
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
        // The 11 is the length as stored; ComporNossoNumero puts only the last five digits after
        // the agreement.
        return carteiraCurta ? 5 : 11;
    }
    return 10;
}

TBancoBrasil::NossoNumeroComposto TBancoBrasil::ComporNossoNumero(const TTitulo& Titulo) {
    const QString& convenio = Cedente().Convenio;
    const QString& nossoNumero = Titulo.NossoNumero();
    // Asked for its failures (no agreement, no carteira) in every case.
    const int maximo = TamanhoMaximo(Titulo.Carteira(), nossoNumero);
    // Only a six-character agreement leaves the number on its own. With seven characters a maximum
    // of 17 still goes through the joining below.
    if (convenio.size() == 6 && maximo == kNossoNumeroLivre)
        return {padLeft(nossoNumero, kNossoNumeroLivre, u'0'), true};
    // Returned as it stands for printing; CampoLivre refuses agreements this long.
    if (convenio.size() >= 8)
        return {nossoNumero, false};
    QString composto;
    composto.reserve(kNossoNumeroLivre);
    if (convenio.size() == 7) {
        // Taking the last ten keeps an agreement already in the number from appearing twice:
        // 1234567 with "12345670000000042" gives that same 17-digit text.
        composto.append(convenio).append(QStringView(nossoNumero).right(10));
    } else if (convenio.size() >= 5) {
        // Both remaining forms come to 11 positions, 6 + 5 here and 4 + 7 below, and CampoLivre
        // counts on that width.
        anexarComZeros(composto, convenio, 6);
        anexarNossoNumero(composto, nossoNumero, 5);
    } else {
        anexarComZeros(composto, convenio, 4);
        anexarNossoNumero(composto, nossoNumero, 7);
    }
    return {composto, false};
}

QString TBancoBrasil::FormatarNossoNumero(const TTitulo& Titulo) {
    return ComporNossoNumero(Titulo).numero;
}

QString TBancoBrasil::DigitoVerificador(const QString& composto) {
    // The standard setup comes first so that the multipliers set after it are the ones in force
    // for Calcular.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 9;
    fpModulo.MultiplicadorFinal = 2;
    fpModulo.Documento = composto;
    fpModulo.Calcular();
    const int resto = fpModulo.ModuloFinal();
    // A result of 10 does not fit in one digit and is written as X.
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

QString TBancoBrasil::CalcularDigitoVerificador(const TTitulo& Titulo) {
    return DigitoVerificador(FormatarNossoNumero(Titulo));
}

QString TBancoBrasil::MontarCampoNossoNumero(const TTitulo& Titulo) {
    const NossoNumeroComposto composto = ComporNossoNumero(Titulo);
    // The 17-position forms are printed without a check digit; the others get it after a hyphen.
    if (Cedente().Convenio.size() == 7 || composto.livre)
        return composto.numero;
    return composto.numero + u'-' + DigitoVerificador(composto.numero);
}

QString TBancoBrasil::MontarCampoCodigoCedente(const TTitulo&) {
    const TCedente& cedente = Cedente();
    const QString conta = cedente.Conta().trimmed();
    // An all-digit account is handled as text, so its length is not bound by the range of an
    // integer. Other content goes through readInteger and shows 0 when no number comes out.
    const QString numeroConta = somenteDigitos(conta)
                                    ? stripLeadingZeros(conta)
                                    : QString::number(readInteger(conta).value_or(0));
    return cedente.Agencia() + u'-' + cedente.AgenciaDigito + u'/' + numeroConta + u'-' +
           cedente.ContaDigito;
}

// Carteira "18" with modalidade "019" prints "18/019"; without a modalidade the carteira stands
// alone.
QString TBancoBrasil::MontarCampoCarteira(const TTitulo& Titulo) {
    const QString& modalidade = Cedente().Modalidade;
    return modalidade.isEmpty() ? Titulo.Carteira() : Titulo.Carteira() + u'/' + modalidade;
}

QString TBancoBrasil::CampoLivre(const TTitulo& Titulo) {
    const TCedente& cedente = Cedente();
    const qsizetype tamanhoConvenio = cedente.Convenio.size();
    // Tested before composing, because ComporNossoNumero returns the bare number for such
    // agreements instead of failing.
    if (tamanhoConvenio >= 8)
        throw ErroBoleto(QStringLiteral("Convênio do Banco do Brasil com 8 ou mais caracteres "
                                        "não permite gerar um código de barras válido."));
    const NossoNumeroComposto composto = ComporNossoNumero(Titulo);
    QString campo;
    campo.reserve(25);
    // Each layout has to total 25 positions; this one is 6 + 17 + 2.
    if (composto.livre)
        return campo.append(cedente.Convenio).append(composto.numero).append(u"21");
    // Here the sum is 6 + 17 + 2, the agreement being already inside the composed number.
    if (tamanhoConvenio == 7)
        return campo.append(u"000000").append(composto.numero).append(Titulo.Carteira());

    const auto conta = digitosSignificativos(cedente.Conta());
    // Refused here because anexarComZeros would keep the leftmost eight digits and silently drop
    // the rest.
    if (conta.size() > kDigitosConta)
        throw ErroBoleto(QStringLiteral("Conta do Cedente com mais de 8 dígitos não cabe no "
                                        "código de barras do Banco do Brasil."));
    const auto agencia = digitosSignificativos(cedente.Agencia());
    // The sum is 11 + 4 + 8 + 2, with branch and account zero-filled on the left.
    campo.append(composto.numero);
    anexarComZeros(campo, QStringView(agencia.data(), agencia.size()), 4);
    anexarComZeros(campo, QStringView(conta.data(), conta.size()), kDigitosConta);
    return campo.append(Titulo.Carteira());
}

QString TBancoBrasil::MontarCodigoBarras(const TTitulo& Titulo) {
    const QString campoLivre = CampoLivre(Titulo);
    // The agreement, the number and the carteira enter the field unchecked, so a letter or a
    // three-character carteira is caught here, before the barcode is built.
    if (campoLivre.size() != 25 || !somenteDigitos(campoLivre))
        throw ErroBoleto(QStringLiteral("Convênio, carteira, agência e conta não formam um "
                                        "código de barras válido do Banco do Brasil: ") +
                         campoLivre);
    return montarCodigoBarras(fpModulo, fpNumero, Titulo.Vencimento(), Titulo.ValorDocumento(),
                              campoLivre);
}

} // namespace zudu::slips
