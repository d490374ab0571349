/*
 * Checks the pieces a report is built from without loading a template: expressions, number and
 * date masks, barcode geometry and Value construction. Expression tests go through eval, which
 * parses a text, evaluates it against a fresh FakeContext and compares the printed result, so
 * parsing, arithmetic and Brazilian number formatting are tested together. FakeContext answers the
 * evaluator's calls for fields, names and aggregates with fixed data.
 */
#include "QStringPrinter.h"
#include "platform/report/Barcode.h"
#include "platform/report/Expression.h"
#include "platform/report/Format.h"
#include "platform/report/ReportError.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace zudu::report;
using zudu::db::Currency;

namespace {

// Fields of one row and a few variables; aggregates sum the column VALOR of three rows.
class FakeContext : public EvalContext {
public:
    Value field(const QString& dataset, const QString& name) override {
        if (dataset != "DS")
            throw ReportError("dataset " + dataset);
        // An unknown field gives an empty Value, not an error. Only an unknown dataset throws.
        return fields.value(name);
    }
    Value name(const QString& n) override {
        if (n == "Page#")
            return 3;
        // This is what makes the name DESCONHECIDA fail during evaluation in the rejection test.
        if (!variables.contains(n))
            throw ReportError("Variável desconhecida: " + n);
        return variables.value(n);
    }
    // Count ignores its argument and returns the fixed number of rows. Any other kind is treated
    // as a sum. The argument is evaluated once per row with VALOR replaced by that row's value, so
    // VALOR keeps the last row's value afterwards; eval hides this by making a new context for
    // each expression.
    Value aggregate(Aggregate kind, const Expression* arg, const QString&) override {
        if (kind == Aggregate::Count)
            return 3;
        Value sum = std::int64_t{0};
        for (const Value& v : rows) {
            fields["VALOR"] = v;
            sum = addValues(sum, arg->evaluate(*this));
        }
        return sum;
    }

    // VALOR is 123456 with two decimals, that is 1234.56.
    QHash<QString, Value> fields{{"NOME", "ANA D'ÁVILA"},
                                 {"VALOR", Currency::fromScaled(123456, 2)},
                                 {"QTD", 4},
                                 {"DATA", QDate(2024, 2, 9)},
                                 {"VAZIO", Value()}};
    QHash<QString, Value> variables{{"EMPRESA", "VYK [LTDA]"}, {"TAXA", 0.5}};
    // The rows are 0.10, 0.20 and 0.0005. Their sum 0.3005 prints as 0,30, and doubled per row it
    // is 0.601 and prints as 0,60.
    std::vector<Value> rows{Currency::fromScaled(10, 2), Currency::fromScaled(20, 2),
                            Currency::fromScaled(5, 4)};
};

QString eval(const QString& text) {
    FakeContext c;
    return Expression::parse(text).evaluate(c).toText();
}

} // namespace

TEST(ReportExpression, EvaluatesTheTemplateLanguage) {
    // Some results worked out: 7 div 2 + 7 mod 2 is 3 + 1. 9 February 2024 plus 30 days is 10
    // March, as that February has 29 days. Round(2.5) gives 2 and Round(1234.56, 1) gives 1234.6,
    // together 1.236,60. FormatFloat rounds halves differently: 0.005 becomes 0,01, where rounding
    // to even would give 0,00. Copy counts characters from 1.
    const std::pair<const char*, const char*> cases[] = {
        {"DS.\"NOME\"", "ANA D'ÁVILA"},
        {"EMPRESA + ' - ' + DS.\"NOME\"", "VYK [LTDA] - ANA D'ÁVILA"},
        {"'Página ' + Page#", "Página 3"},
        {"DS.\"VALOR\"", "1.234,56"},
        {"DS.\"VALOR\" * 2 + 1", "2.470,12"},
        {"DS.\"VALOR\" * TAXA", "617,28"},
        {"DS.\"QTD\" * 3 - 2", "10"},
        {"7 div 2 + 7 mod 2", "4"},
        {"DS.\"QTD\" / 8", "0,5"},
        {"-(2 + 3) * 2", "-10"},
        {"IIF(DS.\"QTD\" > 3, 'muitos', 'poucos')", "muitos"},
        {"IIF(DS.\"VAZIO\" = '', 'vazio', 'cheio')", "vazio"},
        {"IIF(not (1 = 1) or 2 <> 2, 'sim', 'não')", "não"},
        {"IIF((DS.\"QTD\" >= 4) and (DS.\"VALOR\" < 2000), 'S', 'N')", "S"},
        {"SUM(DS.\"VALOR\")", "0,30"},
        {"SUM(DS.\"VALOR\" * 2)", "0,60"},
        {"COUNT()", "3"},
        {"FormatFloat(',0.00', 1234567.891)", "1.234.567,89"},
        {"FormatFloat('R$ #,##0.00', 0.005)", "R$ 0,01"},
        {"FormatDateTime('dd/mm/yyyy', DS.\"DATA\")", "09/02/2024"},
        {"FormatDateTime('d \"de\" mmmm \"de\" yyyy', DS.\"DATA\")", "9 de fevereiro de 2024"},
        {"DS.\"DATA\" + 30", "10/03/2024"},
        {"UpperCase(Copy('imóvel', 1, 3)) + IntToStr(Length('abc'))", "IMÓ3"},
        {"'It''s'", "It's"},
        {"Round(2.5) + Round(DS.\"VALOR\", 1)", "1.236,60"}, // Round halves to even
        {"Round(3.5)", "4"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(eval(QString::fromUtf8(expression)), QString::fromUtf8(expected)) << expression;
}

TEST(ReportExpression, RejectsWhatItCannotRun) {
    // These must fail while parsing, so unknown functions and wrong argument counts are found
    // before any data is read.
    for (const char* bad :
         {"1 +", "(1", "'aberto", "DS.", "system('rm -rf /')", "IIF(1, 2)", "SUM(1, 2)", "1 ; 2"})
        EXPECT_THROW(Expression::parse(bad), ReportError) << bad;
    EXPECT_THROW(eval("DESCONHECIDA"), ReportError);
    EXPECT_THROW(eval("1 div 0"), ReportError);
}

TEST(ReportFormat, NumberAndDateMasks) {
    // Raw amounts count ten-thousandths: 12345678 is 1234.5678 and prints as 1.234,57. -50 is
    // -0.0050 and rounds to -0,01, but -49 rounds to zero and must lose its minus sign.
    const auto money = [](std::int64_t raw) { return Value(Currency::fromRaw(raw)); };
    const std::tuple<const char*, Value, const char*> cases[] = {
        {",0.00", money(12345678), "1.234,57"},
        {",0.00", money(-50), "-0,01"},
        {",0.00", money(-49), "0,00"},
        {"#,##0.00", 1234567.0, "1.234.567,00"},
        {"0.##", 2.5, "2,5"},
        {"000", std::int64_t{7}, "007"},
        {"#,##0.00;(#,##0.00);zero", money(-10000), "(1,00)"},
        {"#,##0.00;(#,##0.00);'zero'", money(0), "zero"},
    };
    for (const auto& [mask, value, expected] : cases)
        EXPECT_EQ(formatNumber(mask, value), QString::fromUtf8(expected)) << mask;
    const QDateTime moment(QDate(2026, 12, 21), QTime(9, 5, 7));
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn:ss", moment), "21/12/2026 09:05:07");
    // The same letters mean the month in a date and the minutes after an hour: MM gives 12 here
    // and mm gives 05.
    EXPECT_EQ(formatDateTime("dd/MM/yy HH:mm", moment), "21/12/26 09:05");
    EXPECT_EQ(formatDateTime("dddd, d 'de' mmm", moment),
              QString::fromUtf8("segunda-feira, 21 de dez"));
    EXPECT_EQ(formatValue("", Value(QDate(2024, 1, 2))), "02/01/2024");
}

TEST(ReportBarcode, Interleaved2of5) {
    // With the usual weights 3 and 1 the sum is 3+2+9+4+15+6+21 = 60, a multiple of 10, so the
    // check digit is 0.
    EXPECT_EQ(interleaved2of5CheckDigit("1234567"), 0);
    // Digits are encoded in pairs, so an odd count gets a leading zero. Seven digits plus the
    // check digit are already even.
    EXPECT_EQ(interleaved2of5Digits("123", false), "0123");
    EXPECT_EQ(interleaved2of5Digits("1234567", true), "12345670");
    // "12": start (4 narrow), digit 1 in bars W N N N W, digit 2 in spaces N W N N W, stop.
    const std::vector<Bar> bars = interleaved2of5Bars("12", 3);
    // Each pair is start and width in modules, and spaces are the gaps between bars. The first
    // wide bar covers 4 to 7, and the next starts at 8 after a narrow space. The stop is a wide
    // bar at 22 and a narrow one at 26.
    const std::vector<std::pair<double, double>> expected = {
        {0, 1}, {2, 1}, {4, 3}, {8, 1}, {12, 1}, {14, 1}, {16, 3}, {22, 3}, {26, 1}};
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_DOUBLE_EQ(bars[i].start, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(bars[i].width, expected[i].second) << i;
    }
    // The 44 digits of a bank slip: 4 + 22 pairs of 18 modules + 5.
    EXPECT_DOUBLE_EQ(interleaved2of5Width(QString(44, '9'), 3), 405);
}

TEST(ReportValue, TakesTheDatabaseIntegerTypes) {
    // On 64-bit Linux qint64 is long long while std::int64_t is long, so Value must accept both,
    // and int, without an ambiguous conversion.
    EXPECT_EQ(Value(qint64(5)).toText(), "5");
    EXPECT_EQ(Value(int(-5)).toText(), "-5");
}
