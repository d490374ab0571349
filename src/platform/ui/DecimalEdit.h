#pragma once

#include "platform/db/Currency.h"

#include <QLineEdit>
#include <optional>

namespace zudu::ui {

// Base of the edits of an exact number (Currency) shown in pt-BR with a display mask. What the
// user typed is read on Enter or on leaving, and only then: the shown text may hold fewer
// decimals than the value. An empty edit is zero; text that cannot be read leaves the last good
// value in place.
class DecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    db::Currency value() const { return value_; }
    void setValue(db::Currency value);

signals:
    void valueChanged(zudu::db::Currency value);

protected:
    DecimalEdit(const QString& mask, QWidget* parent);

    // The typed text (trimmed, not empty) as a number, or nothing when it cannot be read.
    virtual std::optional<db::Currency> parseTyped(QString typed) const;
    // The value as the edit keeps it.
    virtual db::Currency adjusted(db::Currency value) const { return value; }

    void setDisplayMask(const QString& mask);
    const QString& displayMask() const { return mask_; }
    // The characters a key may add: a regular expression the whole text must match.
    void setPattern(const QString& pattern);
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readTyped();
    void showFormatted();

    db::Currency value_;
    QString mask_;
};

} // namespace zudu::ui
