// The sentences a printed slip adds to the company's own instructions: what follows from the
// title's protest, listing, rebate, discount, interest, fine and payment-limit data.
#include "slips/engine/Boleto.h"
#include "slips/engine/RecordText.h"

#include <QLocale>
#include <cmath>

namespace zudu::slips {

namespace {

QString data(QDate valor) {
    return dateText(valor, u"dd/mm/yyyy");
}

// "R$ #,##0.00" with the Brazilian separators.
QString reais(Currency valor) {
    // The sign is taken off first so that the division and the remainder work on a non-negative
    // number of cents, then it is put in front of the symbol: -1234.50 becomes 123450 cents and
    // prints as "-R$ 1.234,50".
    const std::int64_t centavos = amountToCents(valor.abs());
    const QString inteiros = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                 .toString(static_cast<qlonglong>(centavos / 100));
    return (valor.isNegative() ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + inteiros + u',' +
           zeroFilled(centavos % 100, 2);
}

// The amount as a plain number: decimal comma, no trailing zeros.
QString numeroGeral(Currency valor) {
    // Zeros are removed before the point, so the loop stops at the point and the whole part keeps
    // its own zeros: a text "10.0000" ends as "10", and "2.5000" as "2,5".
    QString texto = valor.toDecimalString();
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto.replace(u'.', u',');
}

// Each kind of day uses its own source. Running days are counted between the two dates and dias is
// ignored; otherwise dias is printed, raised to at least 1, and neither date is read, so dias 0
// still gives "no 1º dia útil".
QString instrucaoEmDias(const QString& verbo, QDate dataInstrucao, int dias, TTipoDiasIntrucao tipo,
                        QDate vencimento) {
    if (tipo == TTipoDiasIntrucao::diCorridos)
        return verbo + QStringLiteral(" em %1 dias corridos após o vencimento")
                           .arg(wholeDaysBetween(dataInstrucao, vencimento));
    return verbo + QStringLiteral(" no %1º dia útil após o vencimento").arg(std::max(dias, 1));
}

// A missing date changes what the amount means: with one, the discount holds for payment up to
// that day; without one, the same amount is worded as granted per day of early payment.
QString desconto(Currency valor, QDate ate) {
    const QString texto = QStringLiteral("Conceder desconto de ") + reais(valor);
    if (ate.isValid())
        return texto + QStringLiteral(" para pagamento até ") + data(ate);
    return texto + QStringLiteral(" por dia de antecipaçao");
}

QString juros(const TTitulo& titulo) {
    // Either the enumerated code or the text code can mark the interest as monthly, and one match
    // is enough. The result decides how ValorMoraJuros is worded: as a percentage, such as "2,5%
    // ao mês", or as money per day.
    const bool mensal = titulo.CodigoMoraJuros == TCodigoJuros::cjTaxaMensal ||
                        titulo.CodigoMoraJuros == TCodigoJuros::cjValorMensal ||
                        titulo.CodigoMora() == u"2" || titulo.CodigoMora() == u"B";
    const QString taxa = mensal ? numeroGeral(titulo.ValorMoraJuros) + QStringLiteral("% ao mês")
                                : reais(titulo.ValorMoraJuros) + QStringLiteral(" por dia");
    const QString texto = QStringLiteral("Cobrar juros de ") + taxa + QStringLiteral(" de atraso");
    // Without a valid start date the sentence ends at "de atraso"; a date equal to the due date is
    // put in words instead of being printed.
    if (!titulo.DataMoraJuros.isValid())
        return texto;
    return texto + QStringLiteral(" para pagamento ") +
           (titulo.DataMoraJuros == titulo.Vencimento()
                ? QStringLiteral("após o vencimento.")
                : QStringLiteral("a partir de ") + data(titulo.DataMoraJuros));
}

Currency valorMulta(const TTitulo& titulo) {
    // With MultaValorFixo set, PercentualMulta holds the fine itself in reais, and the title's
    // value plays no part.
    if (titulo.MultaValorFixo)
        return Currency::fromDouble(titulo.PercentualMulta);
    const double multa = titulo.ValorDocumento().toDouble() * titulo.PercentualMulta / 100;
    // Truncation would turn binary noise into a lost cent: a product held as 1.9999999999999998
    // would be cut to 1.99. Rounded to nine places first, it is 2 and stays 2.00. Real fractions
    // of a cent are still dropped, so 1.239 gives 1.23.
    const double semRuido = std::round(multa * 1e9) / 1e9;
    return Currency::fromDouble(truncateDecimals(semRuido, 2));
}

QString multa(const TTitulo& titulo) {
    const QString valor = reais(valorMulta(titulo));
    if (!titulo.DataMulta.isValid())
        return QStringLiteral("Multa de ") + valor + QStringLiteral(" após o vencimento.");
    return QStringLiteral("Cobrar multa de ") + valor + QStringLiteral(" para pagamento") +
           (titulo.DataMulta == titulo.Vencimento()
                ? QStringLiteral(" após o vencimento.")
                : QStringLiteral(" a partir de ") + data(titulo.DataMulta));
}

QString limitePagamento(const TTitulo& titulo) {
    // The days are counted only when the limit lies after the due date: due on 10 March with a
    // limit of 15 March gives "após 5 dias". A limit on or before the due date takes the general
    // sentence.
    if (titulo.DataLimitePagto > titulo.Vencimento())
        return QStringLiteral("Não Receber após %1 dias")
            .arg(wholeDaysBetween(titulo.DataLimitePagto, titulo.Vencimento()));
    return QStringLiteral("Não Receber após o Vencimento");
}

} // namespace

// Appends to the caller's list and keeps what is already there; the order of the tests is the
// order of the sentences. A date or an amount switches each sentence on, so a title without any of
// this data adds nothing.
void TBoleto::AdicionarMensagensPadroes(const TTitulo& Titulo, QStringList& AStringList) {
    if (!ImprimirMensagemPadrao)
        return;
    const TTitulo& t = Titulo;
    if (t.DataProtesto().isValid())
        AStringList.append(instrucaoEmDias(QStringLiteral("Protestar"), t.DataProtesto(),
                                           t.DiasDeProtesto(), t.TipoDiasProtesto(),
                                           t.Vencimento()));
    if (t.DataNegativacao().isValid())
        AStringList.append(instrucaoEmDias(QStringLiteral("Negativar"), t.DataNegativacao(),
                                           t.DiasDeNegativacao(), t.TipoDiasNegativacao(),
                                           t.Vencimento()));
    // The amount alone decides whether there is a sentence; the date only adds its ending.
    if (!t.ValorAbatimento.isZero()) {
        QString abatimento = QStringLiteral("Conceder abatimento de ") + reais(t.ValorAbatimento);
        if (t.DataAbatimento.isValid())
            abatimento += QStringLiteral(" para pagamento ate ") + data(t.DataAbatimento);
        AStringList.append(abatimento);
    }
    if (!t.ValorDesconto.isZero())
        AStringList.append(desconto(t.ValorDesconto, t.DataDesconto));
    if (!t.ValorDesconto2.isZero())
        AStringList.append(desconto(t.ValorDesconto2, t.DataDesconto2));
    if (!t.ValorMoraJuros.isZero())
        AStringList.append(juros(t));
    if (t.PercentualMulta != 0)
        AStringList.append(multa(t));
    if (t.DataLimitePagto.isValid())
        AStringList.append(limitePagamento(t));
}

} // namespace zudu::slips
