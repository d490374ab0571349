#pragma once

#include "platform/ui/DecimalEdit.h"

#include <QSpinBox>

namespace zudu::ui {

// A number with a fixed count of decimals (0 for whole numbers), exact as Currency, shown in
// pt-BR with thousands dots ("1.234,5000" with 4 decimals, "1.234" with none). Typing accepts
// digits, ',' and '-' when negatives are allowed. Empty is zero.
class NumberEdit : public DecimalEdit {
    Q_OBJECT
public:
    explicit NumberEdit(int decimals = 0, QWidget* parent = nullptr);

    qint64 intValue() const { return value().toScaled(0); }
    void setIntValue(qint64 value) { setValue(db::Currency::fromInt(value)); }
    void setAllowNegative(bool allow);
    int decimals() const { return decimals_; }

protected:
    db::Currency adjusted(db::Currency value) const override { return value.roundedTo(decimals_); }

private:
    void updateValidator();

    int decimals_;
    bool allowNegative_ = false;
};

// A whole number with up and down arrows (and wheel notches as arrow keys), no grouping.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(int minimum = 0, int maximum = 999999, QWidget* parent = nullptr);
};

} // namespace zudu::ui
