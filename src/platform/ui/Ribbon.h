#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QTabWidget;
class QToolButton;

namespace zudu::ui {

// A ribbon of pages; each page holds captioned groups with one large button, which either runs
// an action or drops a menu. A quick-access bar sits at the right end of the page tabs.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    int addPage(const QString& title);
    // A group captioned `caption` with one button. The button's object name is `objectName`.
    QToolButton* addButton(int page, const QString& caption, const QString& objectName,
                           const QIcon& icon = {});
    // The same with a drop-down menu instead of a direct action.
    QMenu* addMenuButton(int page, const QString& caption, const QString& objectName,
                         const QIcon& icon = {});
    QToolButton* addQuickAccessButton(const QString& text, const QString& objectName,
                                      const QIcon& icon = {});

    QStringList pageTitles() const;
    int currentPage() const;
    void setCurrentPage(int page);
    QTabWidget* pager() const { return pager_; }
    QWidget* quickAccessBar() const { return quickAccess_; }

private:
    QHBoxLayout* pageLayout(int page) const;
    QToolButton* makeGroup(int page, const QString& caption, const QString& objectName,
                           const QIcon& icon);

    QTabWidget* pager_;
    QWidget* quickAccess_;
    QHBoxLayout* quickLayout_;
};

} // namespace zudu::ui
