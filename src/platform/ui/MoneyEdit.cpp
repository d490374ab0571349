#include "platform/ui/MoneyEdit.h"

#include "platform/text/Formats.h"

#include <QRegularExpressionValidator>

namespace zudu::ui {

MoneyEdit::MoneyEdit(QWidget* parent)
    : QLineEdit(parent), mask_(QString::fromUtf16(text::kAmountMask)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(-?[0-9.]*(,[0-9]{0,4})?)")), this));
    connect(this, &QLineEdit::editingFinished, this, &MoneyEdit::readTyped);
    showFormatted();
}

void MoneyEdit::setValue(db::Currency value) {
    const bool changed = value != value_;
    value_ = value;
    showFormatted();
    if (changed)
        emit valueChanged(value_);
}

void MoneyEdit::setMask(const QString& mask) {
    mask_ = mask;
    showFormatted();
}

void MoneyEdit::focusOutEvent(QFocusEvent* event) {
    readTyped();
    QLineEdit::focusOutEvent(event);
}

void MoneyEdit::readTyped() {
    // Only what the user typed is read again: the shown text may hold fewer decimals.
    if (!isModified())
        return;
    setModified(false);
    QString typed = text().trimmed();
    if (typed.isEmpty() || typed == u"-") {
        setValue({});
        return;
    }
    // "12.5" with no comma: the point is the decimal point, as on a numeric keypad.
    if (!typed.contains(u',') && typed.count(u'.') == 1 &&
        typed.size() - typed.indexOf(u'.') - 1 != 3)
        typed.replace(u'.', u',');
    if (const auto parsed = text::parseMoney(typed))
        setValue(*parsed);
    else
        showFormatted();
}

void MoneyEdit::showFormatted() {
    setText(text::formatNumber(value_, mask_));
}

} // namespace zudu::ui
