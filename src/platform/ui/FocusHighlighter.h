#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zudu::ui {

// The colour of the focused edit, combo box or memo: $F0CAA6 read as blue, green, red.
inline const QColor kFocusColor{0xA6, 0xCA, 0xF0};

// Paints the focused edit (of any kind), combo box or memo of one window with kFocusColor and
// puts the window colour back on the one painted before. Other controls are not painted, and the
// control painted last stays remembered until another paintable one takes the focus.
class FocusHighlighter : public QObject {
    Q_OBJECT
public:
    explicit FocusHighlighter(QWidget* window);

    // The control painted last (ComponentePro), or null.
    QWidget* painted() const { return painted_; }
    // The control that takes the colour when `focused` gets the focus (the spin box or combo box
    // around an inner line edit), or null when it is not painted.
    static QWidget* paintable(QWidget* focused);

private:
    void focusChanged(QWidget* old, QWidget* now);

    QPointer<QWidget> window_;
    QPointer<QWidget> painted_;
};

} // namespace zudu::ui
