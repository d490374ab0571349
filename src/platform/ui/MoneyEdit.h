#pragma once

#include "platform/ui/DecimalEdit.h"

namespace zudu::ui {

// An amount in pt-BR ("1.234,56"), exact as Currency. Typing accepts digits, one ',' (or '.'
// taken as the decimal point when no ',' is typed), a leading '-' and the thousands dots; on
// leaving, the text is shown again with the mask (",0.00" by default). An empty edit is zero.
// Text that cannot be read leaves the last good value in place.
class MoneyEdit : public DecimalEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    void setMask(const QString& mask) { setDisplayMask(mask); }
    const QString& mask() const { return displayMask(); }

protected:
    std::optional<db::Currency> parseTyped(QString typed) const override;
};

} // namespace zudu::ui
