/*
 * Holds the last valid date apart from the text and reads the text only after the user has changed
 * it. Typed dates and dates set by callers both go through setDate(), which writes the full form
 * back.
 */
#include "platform/ui/DateEdit.h"

#include "platform/text/Formats.h"

#include <QRegularExpressionValidator>

namespace zudu::ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // Lets unfinished or impossible text such as "5/" or "31/02/2024" through; parseDate() decides
    // later whether it is a date.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"([0-9]{0,2}(/[0-9]{0,2}(/[0-9]{0,4})?)?)")), this));
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::readTyped);
}

void DateEdit::setDate(QDate date) {
    const QDate valid = date.isValid() ? date : QDate();
    const bool changed = valid != date_;
    date_ = valid;
    // Written even when the date is unchanged, so that rejected text gives way to the last good
    // date.
    setText(date_.isNull() ? QString() : text::formatDate(date_));
    if (changed)
        emit dateChanged(date_);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    readTyped();
    QLineEdit::focusOutEvent(event);
}

void DateEdit::readTyped() {
    // Only what the user typed is read again: the shown text may hold fewer decimals.
    if (!isModified())
        return;
    setModified(false);
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        setDate({});
        return;
    }
    if (const auto parsed = text::parseDate(typed))
        setDate(*parsed);
    else
        setDate(date_);
}

} // namespace zudu::ui
