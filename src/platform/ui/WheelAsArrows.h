#pragma once

#include <QObject>

namespace zudu::ui {

// Installed on the application: each mouse-wheel notch reaches the focused control as an Up or
// Down arrow key, so grids, lists and combo boxes move one line per notch in every window.
class WheelAsArrows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zudu::ui
