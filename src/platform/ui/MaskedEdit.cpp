/*
 * Lays typed digits into a punctuation mask. The validator rewrites the whole text and accepts the
 * result, so stray characters and surplus digits vanish rather than block typing. Whether a value
 * is full is therefore a separate question, answered by isComplete().
 */
#include "platform/ui/MaskedEdit.h"

namespace zudu::ui {
namespace {

QString onlyDigits(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

QString maskFor(MaskedEdit::Kind kind, int digitCount) {
    switch (kind) {
    case MaskedEdit::Kind::Cpf:
        return QStringLiteral("999.999.999-99");
    case MaskedEdit::Kind::Cnpj:
        return QStringLiteral("99.999.999/9999-99");
    case MaskedEdit::Kind::Cep:
        return QStringLiteral("99999-999");
    case MaskedEdit::Kind::Phone:
        // The eleventh digit moves the dash: 1133334444 gives "(11)3333-4444", 11933334444 gives
        // "(11)93333-4444".
        return digitCount > 10 ? QStringLiteral("(99)99999-9999") : QStringLiteral("(99)9999-9999");
    }
    return {};
}

} // namespace

MaskedEdit::MaskedEdit(Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind) {
    setValidator(new MaskValidator(kind, this));
}

int MaskedEdit::maxDigits(Kind kind) {
    // The count of 99 only selects the longer phone mask, making the phone limit 11.
    return static_cast<int>(maskFor(kind, 99).count(u'9'));
}

QString MaskedEdit::format(Kind kind, const QString& digitsIn) {
    const QString digits = onlyDigits(digitsIn).left(maxDigits(kind));
    const QString mask = maskFor(kind, static_cast<int>(digits.size()));
    QString out;
    qsizetype next = 0;
    for (QChar m : mask) {
        // Stopping before the next literal keeps "123" free of a trailing point, so Backspace can
        // remove digits past a literal.
        if (next == digits.size())
            break;
        out.append(m == u'9' ? digits[next++] : m);
    }
    return out;
}

QString MaskedEdit::digits() const {
    return onlyDigits(text());
}

bool MaskedEdit::isComplete() const {
    const auto n = digits().size();
    return kind_ == Kind::Phone ? n >= 10 : n == maxDigits(kind_);
}

QValidator::State MaskedEdit::MaskValidator::validate(QString& input, int& pos) const {
    // Keep the cursor after the same number of digits.
    const auto digitsBefore = onlyDigits(input.left(pos)).size();
    input = format(kind_, input);
    pos = 0;
    // For a CPF, "1234" with the cursor at 4 becomes "123.4" and the cursor lands at 5.
    for (qsizetype seen = 0; pos < input.size() && seen < digitsBefore; ++pos)
        if (input[pos].isDigit())
            ++seen;
    return Acceptable;
}

} // namespace zudu::ui
