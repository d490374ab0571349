/*
 * Walks Documento from its right end through a repeating run of weights, adds up the products and
 * turns the sum into a check digit by the chosen formula. Calcular resets only the results, so
 * weights and formula carry over from one document to the next until the caller changes them.
 */
#include "slips/engine/CalcDigito.h"

namespace zudu::slips {

void TCalcDigito::CalculoPadrao() {
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = TCalcDigFormula::frModulo11;
}

void TCalcDigito::Calcular() {
    somaDigitos_ = 0;
    moduloFinal_ = 0;
    digitoFinal_ = 0;
    const bool ascending = MultiplicadorFinal >= MultiplicadorInicial;
    int m = (MultiplicadorAtual >= MultiplicadorInicial && MultiplicadorAtual <= MultiplicadorFinal)
                ? MultiplicadorAtual
                : MultiplicadorInicial;
    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        const QChar c = Documento[i];
        // A character that is not a digit counts as zero but still uses up a weight.
        const int value = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        int product = value * m;
        if (FormulaDigito == TCalcDigFormula::frModulo10 && product > 9) {
            const QString text = QString::number(product);
            // Adds exactly two digits, 18 giving 1 + 8 = 9, which holds for products up to 99.
            product = (text[0].unicode() - u'0') + (text[1].unicode() - u'0');
        }
        somaDigitos_ += product;
        if (ascending) {
            if (++m > MultiplicadorFinal)
                m = MultiplicadorInicial;
        } else if (--m < MultiplicadorFinal) {
            m = MultiplicadorInicial;
        }
    }
    switch (FormulaDigito) {
    case TCalcDigFormula::frModulo11:
        moduloFinal_ = somaDigitos_ % 11;
        // Remainders 0 and 1 both give 0; a sum of 24 leaves 2 and gives 9.
        digitoFinal_ = moduloFinal_ >= 2 ? 11 - moduloFinal_ : 0;
        break;
    case TCalcDigFormula::frModulo10PIS:
        moduloFinal_ = somaDigitos_ % 11;
        digitoFinal_ = 11 - moduloFinal_ >= 10 ? 0 : 11 - moduloFinal_;
        break;
    case TCalcDigFormula::frModulo10:
        moduloFinal_ = somaDigitos_ % 10;
        digitoFinal_ = moduloFinal_ == 0 ? 0 : 10 - moduloFinal_;
        break;
    }
}

} // namespace zudu::slips
