#include "platform/ui/NumberEdit.h"

#include "platform/text/Formats.h"

#include <QRegularExpressionValidator>

namespace zudu::ui {

NumberEdit::NumberEdit(int decimals, QWidget* parent)
    : QLineEdit(parent), decimals_(std::clamp(decimals, 0, db::Currency::kScale)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::readTyped);
    showFormatted();
}

void NumberEdit::setValue(db::Currency value) {
    value = value.roundedTo(decimals_);
    const bool changed = value != value_;
    value_ = value;
    showFormatted();
    if (changed)
        emit valueChanged(value_);
}

void NumberEdit::setAllowNegative(bool allow) {
    allowNegative_ = allow;
    updateValidator();
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    readTyped();
    QLineEdit::focusOutEvent(event);
}

void NumberEdit::readTyped() {
    // Only what the user typed is read again: the shown text may hold fewer decimals.
    if (!isModified())
        return;
    setModified(false);
    const QString typed = text().trimmed();
    if (typed.isEmpty() || typed == u"-") {
        setValue({});
        return;
    }
    if (const auto parsed = text::parseNumber(typed))
        setValue(*parsed);
    else
        showFormatted();
}

void NumberEdit::showFormatted() {
    QString mask = QStringLiteral(",0");
    if (decimals_ > 0)
        mask += u'.' + QString(decimals_, u'0');
    setText(text::formatNumber(value_, mask));
}

void NumberEdit::updateValidator() {
    QString pattern = allowNegative_ ? QStringLiteral("-?[0-9.]*") : QStringLiteral("[0-9.]*");
    if (decimals_ > 0)
        pattern += QStringLiteral("(,[0-9]{0,%1})?").arg(decimals_);
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setGroupSeparatorShown(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace zudu::ui
