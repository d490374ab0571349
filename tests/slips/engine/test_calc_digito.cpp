/*
 * Checks the modulo calculator against sums worked out by hand. A caller fills Documento, the
 * multiplier range and the formula, runs Calcular, and then reads the sum, the remainder and the
 * digit. Weights are applied from the rightmost character and start again when the range is used
 * up. Settings stay in the object between runs until CalculoPadrao restores them.
 */
#include "slips/engine/CalcDigito.h"

#include <gtest/gtest.h>

namespace zudu::slips {
namespace {

struct Caso {
    const char* nome;
    const char* documento;
    // The word final is reserved only in certain positions, so it is a valid member name here.
    int inicial, final, atual;
    TCalcDigFormula formula;
    int soma, modulo, digito;
};

constexpr auto m11 = TCalcDigFormula::frModulo11;
constexpr auto pis = TCalcDigFormula::frModulo10PIS;
constexpr auto m10 = TCalcDigFormula::frModulo10;

// In modulo 10 the digits of each product are added: for 55, 5x2 = 10 counts 1 and 5x1 counts 5,
// giving 6 and the digit 4. With three digits only the first two count, so 9x12 = 108 adds 1. In
// modulo 11 a remainder of 0 or 1 gives the digit 0, as 11 or 10 would not fit. Atual sets the
// first weight only inside a rising range.
const Caso kCasos[] = {
    {"padrao", "261533", 2, 9, 0, m11, 90, 2, 9},
    {"linha digitavel", "123456", 1, 2, 2, m10, 24, 4, 6},
    {"decrescente", "12345", 9, 2, 0, m11, 115, 5, 6},
    {"volta ao inicial", "111111111", 2, 9, 0, m11, 46, 2, 9},
    {"decrescente volta", "1111111111", 9, 2, 0, m11, 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 9 + 8, 6, 5},
    {"vazio m11", "", 2, 9, 0, m11, 0, 0, 0},
    {"vazio m10", "", 1, 2, 2, m10, 0, 0, 0},
    {"multiplo de 11", "28", 2, 9, 0, m11, 22, 0, 0},
    {"multiplo de 11 pis", "28", 2, 9, 0, pis, 22, 0, 0},
    {"resto 1", "6", 2, 9, 0, m11, 12, 1, 0},
    {"resto 1 pis", "6", 2, 9, 0, pis, 12, 1, 0},
    {"resto 10", "5", 2, 9, 0, m11, 10, 10, 1},
    {"resto 10 pis", "5", 2, 9, 0, pis, 10, 10, 1},
    {"m10 resto 0", "55", 1, 2, 2, m10, 1 + 5, 6, 4},
    {"m10 soma 10", "19", 1, 2, 2, m10, 9 + 1, 0, 0},
    {"atual dentro da faixa", "11", 2, 9, 5, m11, 5 + 6, 0, 0},
    {"atual fora da faixa", "11", 2, 9, 12, m11, 2 + 3, 5, 6},
    {"atual em faixa decrescente", "11", 9, 2, 5, m11, 9 + 8, 6, 5},
    {"letras contam zero e avancam", "1A 1", 2, 9, 0, m11, 2 + 0 + 0 + 5, 7, 4},
    {"produto de tres algarismos", "9", 12, 12, 0, m10, 1 + 0, 1, 9},
};

TEST(CalcDigito, WorkedVectors) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        TCalcDigito calc;
        calc.Documento = QString::fromLatin1(c.documento);
        calc.MultiplicadorInicial = c.inicial;
        calc.MultiplicadorFinal = c.final;
        calc.MultiplicadorAtual = c.atual;
        calc.FormulaDigito = c.formula;
        calc.Calcular();
        EXPECT_EQ(calc.SomaDigitos(), c.soma);
        EXPECT_EQ(calc.ModuloFinal(), c.modulo);
        EXPECT_EQ(calc.DigitoFinal(), c.digito);
    }
}

TEST(CalcDigito, SettingPersistsAndCalculoPadraoResetsOnlyTheSetting) {
    TCalcDigito calc;
    calc.Documento = QStringLiteral("123456");
    calc.MultiplicadorInicial = 1;
    calc.MultiplicadorFinal = 2;
    calc.MultiplicadorAtual = 2;
    calc.FormulaDigito = m10;
    calc.Calcular();
    calc.Calcular(); // the results do not accumulate
    EXPECT_EQ(calc.SomaDigitos(), 24);
    EXPECT_EQ(calc.MultiplicadorInicial, 1);
    EXPECT_EQ(calc.Documento, QStringLiteral("123456"));

    // Back to modulo 11 with weights 2 to 9. Documento and the digit 6 of the earlier run remain,
    // so the result describes the old settings until Calcular runs again.
    calc.CalculoPadrao();
    EXPECT_EQ(calc.MultiplicadorInicial, 2);
    EXPECT_EQ(calc.MultiplicadorFinal, 9);
    EXPECT_EQ(calc.MultiplicadorAtual, 0);
    EXPECT_EQ(calc.FormulaDigito, m11);
    EXPECT_EQ(calc.Documento, QStringLiteral("123456"));
    EXPECT_EQ(calc.DigitoFinal(), 6);
}

} // namespace
} // namespace zudu::slips
