#pragma once

#include "platform/db/Currency.h"

#include <QLineEdit>

namespace zudu::ui {

// An amount in pt-BR ("1.234,56"), exact as Currency. Typing accepts digits, one ',' (or '.'
// taken as the decimal point when no ',' is typed), a leading '-' and the thousands dots; on
// leaving, the text is shown again with the mask (",0.00" by default). An empty edit is zero.
// Text that cannot be read leaves the last good value in place.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    db::Currency value() const { return value_; }
    void setValue(db::Currency value);
    void setMask(const QString& mask);
    const QString& mask() const { return mask_; }

signals:
    void valueChanged(zudu::db::Currency value);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readTyped();
    void showFormatted();

    db::Currency value_;
    QString mask_;
};

} // namespace zudu::ui
