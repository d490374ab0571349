/*
 * Turns digits into the bars of an Interleaved 2 of 5 symbol. Text first goes through
 * interleaved2of5Digits, whose even-length result is what the bar and width functions expect. Both
 * of these run the same encode pass, so bars and width agree when given the same digits and ratio.
 */
#include "platform/report/Barcode.h"

namespace zudu::report {

namespace {

// Narrow (0) and wide (1) elements of each digit.
constexpr const char* kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

// x is the running position: it moves on for dark and light elements alike, while only dark ones
// are stored, so a space shows up as a gap between bars.
struct Encoder {
    explicit Encoder(double r) : ratio(r) {}
    double ratio;
    double x = 0;
    std::vector<Bar> bars;

    void element(bool dark, bool wide) {
        const double w = wide ? ratio : 1;
        if (dark)
            bars.push_back({x, w});
        x += w;
    }
};

Encoder encode(const QString& digits, double ratio) {
    Encoder e(ratio);
    for (int i = 0; i < 4; ++i)
        e.element(i % 2 == 0, false);
    // The first digit of a pair sets five bars, the second the five spaces between them. The input
    // must hold digits only, since digitValue() is used as an index, and an odd last digit would
    // not be drawn.
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = kPatterns[digits[i].digitValue()];
        const char* spaces = kPatterns[digits[i + 1].digitValue()];
        for (int k = 0; k < 5; ++k) {
            e.element(true, bars[k] == '1');
            e.element(false, spaces[k] == '1');
        }
    }
    e.element(true, true);
    e.element(false, false);
    e.element(true, false);
    return e;
}

} // namespace

int interleaved2of5CheckDigit(const QString& digits) {
    int sum = 0;
    int weight = 3;
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = 4 - weight;
    }
    // The outer modulo turns 10 into 0 when the sum ends in 0. For "123" the sum is 3*3 + 2*1 +
    // 1*3 = 14, which gives 6.
    return (10 - sum % 10) % 10;
}

QString interleaved2of5Digits(const QString& text, bool addCheckDigit) {
    QString digits;
    for (QChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    if (addCheckDigit)
        digits += QString::number(interleaved2of5CheckDigit(digits));
    // Padding comes after the check digit because that digit changes the parity: "123" becomes
    // "1236" and needs no zero.
    if (digits.size() % 2 != 0)
        digits.prepend('0');
    return digits;
}

std::vector<Bar> interleaved2of5Bars(const QString& encodedDigits, double ratio) {
    return encode(encodedDigits, ratio).bars;
}

double interleaved2of5Width(const QString& encodedDigits, double ratio) {
    return encode(encodedDigits, ratio).x;
}

} // namespace zudu::report
