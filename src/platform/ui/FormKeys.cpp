/*
 * Watches the key presses of the whole application and acts on those sent to one window's widgets:
 * Enter goes to the next control or clicks a push button, F4 clicks save_, and Esc goes back one
 * control or clicks back_. A true result consumes the key; a false one lets the widget have it.
 */
#include "platform/ui/FormKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace zudu::ui {
namespace {

bool isMemo(const QWidget* w) {
    // Climbs because the focus may be on a child of the memo. A read-only memo takes no line
    // breaks, so Enter moves on from it.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return !w->property("readOnly").toBool();
        if (w->isWindow())
            break;
    }
    return false;
}

// The next (or previous) control in the window's tab order that can take the focus.
void moveFocus(QWidget* window, bool forward) {
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        start = window;
    // The chain is a ring, so coming back to the start means that no other control qualifies and
    // the focus stays.
    for (QWidget* w = forward ? start->nextInFocusChain() : start->previousInFocusChain();
         w && w != start; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == window && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace

FormKeys::FormKeys(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window_)
        return false;
    auto* focused = qobject_cast<QWidget*>(watched);
    if (!focused || focused->window() != window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, which must not count as a modifier here; Alt+F4
    // and Ctrl+Enter pass through.
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    return handleKey(focused, key->key());
}

bool FormKeys::handleKey(QWidget* focused, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isMemo(focused))
            return false;
        if (auto* button = qobject_cast<QPushButton*>(focused)) {
            clickIfUsable(button);
            return true;
        }
        moveFocus(window_, true);
        return true;
    case Qt::Key_F4:
        clickIfUsable(save_);
        return true;
    case Qt::Key_Escape:
        if (escape_ == Escape::FocusPrevious)
            moveFocus(window_, false);
        else
            clickIfUsable(back_);
        return true;
    default:
        return false;
    }
}

void FormKeys::clickIfUsable(QAbstractButton* button) {
    // click() itself ignores a disabled button but would still press a hidden one.
    if (button && button->isVisible() && button->isEnabled())
        button->click();
}

} // namespace zudu::ui
