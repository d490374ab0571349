#pragma once

#include "platform/db/Currency.h"

#include <QLineEdit>
#include <QSpinBox>

namespace zudu::ui {

// A number with a fixed count of decimals (0 for whole numbers), exact as Currency, shown in
// pt-BR with thousands dots ("1.234,5000" with 4 decimals, "1.234" with none). Typing accepts
// digits, ',' and '-' when negatives are allowed. Empty is zero.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(int decimals = 0, QWidget* parent = nullptr);

    db::Currency value() const { return value_; }
    qint64 intValue() const { return value_.toScaled(0); }
    void setValue(db::Currency value);
    void setIntValue(qint64 value) { setValue(db::Currency::fromInt(value)); }
    void setAllowNegative(bool allow);
    int decimals() const { return decimals_; }

signals:
    void valueChanged(zudu::db::Currency value);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readTyped();
    void showFormatted();
    void updateValidator();

    int decimals_;
    bool allowNegative_ = false;
    db::Currency value_;
};

// A whole number with up and down arrows (and wheel notches as arrow keys), no grouping.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(int minimum = 0, int maximum = 999999, QWidget* parent = nullptr);
};

} // namespace zudu::ui
