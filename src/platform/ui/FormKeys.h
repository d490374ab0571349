#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zudu::ui {

// The keys a register window sees before its controls: Enter moves to the next control in tab
// order (a memo keeps its Enter for new lines, a focused push button is clicked), F4 clicks the
// save button, Esc clicks the back button or, where the window binds it so, moves to the previous
// control. Keys of other windows pass untouched.
class FormKeys : public QObject {
    Q_OBJECT
public:
    enum class Escape { ClickBack, FocusPrevious };

    explicit FormKeys(QWidget* window);

    void setSaveButton(QAbstractButton* button) { save_ = button; }
    void setBackButton(QAbstractButton* button) { back_ = button; }
    void setEscape(Escape escape) { escape_ = escape; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QWidget* focused, int key);
    static void clickIfUsable(QAbstractButton* button);

    QPointer<QWidget> window_;
    QPointer<QAbstractButton> save_;
    QPointer<QAbstractButton> back_;
    Escape escape_ = Escape::ClickBack;
};

} // namespace zudu::ui
