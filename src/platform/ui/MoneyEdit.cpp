#include "platform/ui/MoneyEdit.h"

#include "platform/text/Formats.h"

namespace zudu::ui {

MoneyEdit::MoneyEdit(QWidget* parent) : DecimalEdit(QString::fromUtf16(text::kAmountMask), parent) {
    setPattern(QStringLiteral(R"(-?[0-9.]*(,[0-9]{0,4})?)"));
}

std::optional<db::Currency> MoneyEdit::parseTyped(QString typed) const {
    // "12.5" with no comma: the point is the decimal point, as on a numeric keypad.
    if (!typed.contains(u',') && typed.count(u'.') == 1 &&
        typed.size() - typed.indexOf(u'.') - 1 != 3)
        typed.replace(u'.', u',');
    return text::parseMoney(typed);
}

} // namespace zudu::ui
