/*
 * Replaces a vertical wheel event with one arrow key press and release, sent to the focused widget
 * or, without one, to the watched widget. Other events, horizontal scrolling included, pass
 * through.
 */
#include "platform/ui/WheelAsArrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace zudu::ui {

bool WheelAsArrows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->angleDelta().y() == 0)
        return false;
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    const int key = wheel->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // sendEvent delivers before it returns, so both events can live on the stack.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return true;
}

} // namespace zudu::ui
