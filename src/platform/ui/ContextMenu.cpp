/*
 * Creates the action as a child of the widget, which deletes it, and makes the widget's action
 * list its context menu.
 */
#include "platform/ui/ContextMenu.h"

#include <QAction>
#include <QWidget>

namespace zudu::ui {

QAction* addContextAction(QWidget* owner, const QString& caption, const char* name) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    owner->addAction(action);
    owner->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

} // namespace zudu::ui
