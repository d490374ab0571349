/*
 * Follows the application's focus changes and recolours the Base role of one window's controls.
 * paintable() maps the widget with the focus to the control to colour, and painted_ remembers that
 * control so that the next change can undo it.
 */
#include "platform/ui/FocusHighlighter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zudu::ui {
namespace {

void paint(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

} // namespace

FocusHighlighter::FocusHighlighter(QWidget* window) : QObject(window), window_(window) {
    connect(qApp, &QApplication::focusChanged, this, &FocusHighlighter::focusChanged);
}

QWidget* FocusHighlighter::paintable(QWidget* focused) {
    if (!focused)
        return nullptr;
    // Tested before the line edit itself: the inner edit of a spin box is also a QLineEdit and
    // would otherwise be coloured alone.
    if (auto* outer = qobject_cast<QAbstractSpinBox*>(focused->parentWidget()))
        return outer;
    if (auto* outer = qobject_cast<QComboBox*>(focused->parentWidget()))
        return outer;
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
        qobject_cast<QComboBox*>(focused) || qobject_cast<QTextEdit*>(focused) ||
        qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    // The viewport of a memo.
    if (auto* memo = qobject_cast<QTextEdit*>(focused->parentWidget()))
        return memo;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(focused->parentWidget()))
        return memo;
    return nullptr;
}

void FocusHighlighter::focusChanged(QWidget*, QWidget* now) {
    // `now` is null when the application loses the focus; the colour then stays where it is.
    if (!window_ || !now || now->window() != window_)
        return;
    QWidget* target = paintable(now);
    if (!target || target == painted_)
        return;
    // A control deleted meanwhile reads as null through its QPointer and is skipped.
    if (painted_)
        paint(painted_, QApplication::palette(painted_).color(QPalette::Base));
    paint(target, kFocusColor);
    painted_ = target;
}

} // namespace zudu::ui
