/*
 * Derives both the display mask and the typing pattern of a number edit from its count of
 * decimals, and sets up a plain right-aligned spin box.
 */
#include "platform/ui/NumberEdit.h"

#include <algorithm>

namespace zudu::ui {

namespace {
// No decimals gives ",0"; two give ",0.00".
QString maskFor(int decimals) {
    QString mask = QStringLiteral(",0");
    if (decimals > 0)
        mask += u'.' + QString(decimals, u'0');
    return mask;
}
} // namespace

NumberEdit::NumberEdit(int decimals, QWidget* parent)
    : DecimalEdit({}, parent), decimals_(std::clamp(decimals, 0, db::Currency::kScale)) {
    // The base starts with an empty mask because the real one needs the clamped decimals_.
    setDisplayMask(maskFor(decimals_));
    updateValidator();
}

void NumberEdit::setAllowNegative(bool allow) {
    allowNegative_ = allow;
    updateValidator();
}

void NumberEdit::updateValidator() {
    QString pattern = allowNegative_ ? QStringLiteral("-?[0-9.]*") : QStringLiteral("[0-9.]*");
    // Two decimals append "(,[0-9]{0,2})?"; with none the pattern holds no comma.
    if (decimals_ > 0)
        pattern += QStringLiteral("(,[0-9]{0,%1})?").arg(decimals_);
    setPattern(pattern);
}

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setGroupSeparatorShown(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace zudu::ui
