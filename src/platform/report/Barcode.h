#pragma once

#include <QString>
#include <vector>

namespace zudu::report {

// One dark bar, in narrow-module units from the symbol's left edge.
struct Bar {
    double start;
    double width;
};

// Modulo-10 check digit of Interleaved 2 of 5 (weights 3, 1, ... from the right).
int interleaved2of5CheckDigit(const QString& digits);

// Digits as they are encoded: non-digits dropped, the check digit appended when asked,
// a leading zero when the count is odd.
QString interleaved2of5Digits(const QString& text, bool addCheckDigit);

// Bars of the whole symbol (start, digit pairs, stop); wide elements are `ratio` modules.
std::vector<Bar> interleaved2of5Bars(const QString& encodedDigits, double ratio);

// Width of the symbol in narrow modules.
double interleaved2of5Width(const QString& encodedDigits, double ratio);

} // namespace zudu::report
