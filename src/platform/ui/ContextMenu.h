#pragma once

#include <QString>

class QAction;
class QWidget;

namespace zudu::ui {

// Adds an entry, named for tests and scripts, to the pop-up menu a right click on `owner` shows
// (the widget's own actions).
QAction* addContextAction(QWidget* owner, const QString& caption, const char* name);

} // namespace zudu::ui
