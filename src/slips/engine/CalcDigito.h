#pragma once

#include "slips/engine/Tipos.h"

#include <QString>

namespace zudu::slips {

// Weighted modulo-11 / modulo-10 check digits of bank documents. The caller sets the weights
// and the formula, puts the digits into Documento, calls Calcular and reads the results.
class TCalcDigito {
public:
    QString Documento;
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    // The weight of the rightmost digit when it lies within the (ascending) range.
    int MultiplicadorAtual = 0;
    TCalcDigFormula FormulaDigito = TCalcDigFormula::frModulo11;

    int SomaDigitos() const { return somaDigitos_; }
    int ModuloFinal() const { return moduloFinal_; }
    int DigitoFinal() const { return digitoFinal_; }

    // Weights 2 to 9 from the right, modulo 11; Documento and the results stay.
    void CalculoPadrao();
    void Calcular();

private:
    int somaDigitos_ = 0;
    int moduloFinal_ = 0;
    int digitoFinal_ = 0;
};

} // namespace zudu::slips
