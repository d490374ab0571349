#include "slips/engine/CodigoBarras.h"

#include "slips/engine/RecordText.h"

namespace zudu::slips {

namespace {

constexpr int kDiasPorCiclo = 9000;
constexpr int kFatorBase = 1000;
const QDate kDataBaseFator(2000, 7, 3);

} // namespace

QString fatorVencimento(QDate vencimento) {
    if (!vencimento.isValid())
        return QStringLiteral("0000");
    const qint64 dias = vencimento.toJulianDay() - kDataBaseFator.toJulianDay();
    const qint64 fator = dias % kDiasPorCiclo + kFatorBase;
    return zeroFilled(fator > 0 ? fator : 0, 4);
}

QString digitoCodigoBarras(TCalcDigito& modulo, const QString& semDigito) {
    modulo.CalculoPadrao();
    modulo.Documento = semDigito;
    modulo.Calcular();
    const int digito = modulo.DigitoFinal();
    return QString::number(digito >= 1 && digito <= 9 ? digito : 1);
}

QString montarCodigoBarras(TCalcDigito& modulo, int numeroBanco, QDate vencimento,
                           zudu::db::Currency valor, QStringView campoLivre) {
    QString codigo;
    codigo.reserve(44);
    codigo.append(zeroFilled(numeroBanco, 3))
        .append(u'9')
        .append(fatorVencimento(vencimento))
        .append(centsText(valor, 10))
        .append(campoLivre);
    codigo.insert(4, digitoCodigoBarras(modulo, codigo));
    return codigo;
}

QString digitoLinhaDigitavel(TCalcDigito& modulo, QStringView digitos) {
    modulo.FormulaDigito = TCalcDigFormula::frModulo10;
    modulo.MultiplicadorInicial = 1;
    modulo.MultiplicadorFinal = 2;
    modulo.MultiplicadorAtual = 2;
    modulo.Documento = digitos.toString();
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal());
}

namespace {

// Five digits, a point, the rest, then the field's modulo-10 digit, and a blank.
void anexarCampo(QString& linha, TCalcDigito& modulo, QStringView digitos) {
    linha.append(digitos.left(5))
        .append(u'.')
        .append(digitos.mid(5))
        .append(digitoLinhaDigitavel(modulo, digitos))
        .append(u' ');
}

} // namespace

QString montarLinhaDigitavel(TCalcDigito& modulo, QStringView codigoBarras) {
    QString campo1;
    campo1.reserve(9);
    campo1.append(codigoBarras.left(4)).append(codigoBarras.mid(19, 5));
    QString linha;
    linha.reserve(54);
    anexarCampo(linha, modulo, campo1);
    anexarCampo(linha, modulo, codigoBarras.mid(24, 10));
    anexarCampo(linha, modulo, codigoBarras.mid(34, 10));
    linha.append(codigoBarras.mid(4, 1)).append(u' ').append(codigoBarras.mid(5, 14));
    return linha;
}

} // namespace zudu::slips
