#pragma once

#include <QDate>
#include <QLineEdit>

namespace zudu::ui {

// A date typed as "dd/mm/yyyy", "dd/mm/yy" (the two-digit year placed by the window of 50
// years) or "dd/mm" (this year); shown again as "dd/MM/yyyy" on leaving. The edit may be blank
// (date() is then a null QDate). Text that is not a date brings back the last good value.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const { return date_; }
    bool isBlank() const { return date_.isNull(); }
    void setDate(QDate date);
    void clear() { setDate({}); }

signals:
    void dateChanged(QDate date);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void readTyped();

    QDate date_;
};

} // namespace zudu::ui
