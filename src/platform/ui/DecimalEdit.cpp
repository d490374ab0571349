/*
 * Keeps an exact value beside its rounded display: typed text passes through parseTyped(), then
 * through adjusted() inside setValue(), and is shown again with the mask. Subclasses step in at
 * those two virtual methods.
 */
#include "platform/ui/DecimalEdit.h"

#include "platform/text/Formats.h"

#include <QRegularExpressionValidator>

namespace zudu::ui {

DecimalEdit::DecimalEdit(const QString& mask, QWidget* parent) : QLineEdit(parent), mask_(mask) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &DecimalEdit::readTyped);
    showFormatted();
}

void DecimalEdit::setValue(db::Currency value) {
    // Adjusted before the comparison, so an input that comes down to the value already held emits
    // nothing.
    value = adjusted(value);
    const bool changed = value != value_;
    value_ = value;
    showFormatted();
    if (changed)
        emit valueChanged(value_);
}

std::optional<db::Currency> DecimalEdit::parseTyped(QString typed) const {
    return text::parseNumber(typed);
}

void DecimalEdit::setDisplayMask(const QString& mask) {
    mask_ = mask;
    showFormatted();
}

void DecimalEdit::setPattern(const QString& pattern) {
    // setValidator() does not delete the validator it replaces.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void DecimalEdit::focusOutEvent(QFocusEvent* event) {
    readTyped();
    QLineEdit::focusOutEvent(event);
}

void DecimalEdit::readTyped() {
    // With the mask ",0.00" the value 1,2345 shows as "1,23"; reading that back untouched would
    // lose 0,0045.
    if (!isModified())
        return;
    setModified(false);
    const QString typed = text().trimmed();
    if (typed.isEmpty() || typed == u"-") {
        setValue({});
        return;
    }
    if (const auto parsed = parseTyped(typed))
        setValue(*parsed);
    else
        showFormatted();
}

void DecimalEdit::showFormatted() {
    setText(text::formatNumber(value_, mask_));
}

} // namespace zudu::ui
