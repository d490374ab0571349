/*
 * Checks and formats both documents through one routine, given their length and highest weight.
 * The checks demand exactly that many bare digits, while the formatters pad short input and verify
 * nothing.
 */
#include "slips/engine/DocumentoFiscal.h"

#include "slips/engine/CalcDigito.h"
#include "slips/engine/RecordText.h"

namespace zudu::slips {
namespace {

// Both documents end in two modulo-11 digits, each over everything before it.
bool digitosConferem(QStringView digitos, int tamanho, int multiplicadorFinal) {
    if (digitos.size() != tamanho || digitsOnly(digitos).size() != tamanho)
        return false;
    TCalcDigito calc;
    calc.MultiplicadorFinal = multiplicadorFinal;
    // n is both the length weighed and the index of the digit compared: for 11 digits it is 9,
    // then 10, so the second round includes the first check digit.
    for (int n = tamanho - 2; n < tamanho; ++n) {
        calc.Documento = digitos.left(n).toString();
        calc.Calcular();
        if (digitos[n].unicode() - u'0' != calc.DigitoFinal())
            return false;
    }
    return true;
}

} // namespace

bool cpfValido(QStringView digitos) {
    // Weights up to 11 cover ten digits without restarting.
    return digitosConferem(digitos, 11, 11);
}

bool cnpjValido(QStringView digitos) {
    return digitosConferem(digitos, 14, 9);
}

QString formatarCpf(QStringView digitos) {
    const QString d = padLeft(digitos, 11, u'0');
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

QString formatarCnpj(QStringView digitos) {
    const QString d = padLeft(digitos, 14, u'0');
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

} // namespace zudu::slips
