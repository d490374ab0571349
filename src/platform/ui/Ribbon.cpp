/*
 * Builds a tab pager whose pages are rows of framed groups with one button each, plus a
 * quick-access bar in the pager's corner. A page has to exist before its buttons, since the index
 * from addPage() selects the row they go into. The buttons and menus are returned for the caller
 * to connect or fill, while Qt's parent ownership deletes them.
 */
#include "platform/ui/Ribbon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zudu::ui {

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent), pager_(new QTabWidget(this)), quickAccess_(new QWidget(this)),
      quickLayout_(new QHBoxLayout(quickAccess_)) {
    setObjectName("AdvToolBarPager1");
    pager_->setObjectName("pager");
    pager_->setDocumentMode(true);
    quickAccess_->setObjectName("AdvQuickAccessToolBar1");
    quickLayout_->setContentsMargins(0, 0, 4, 0);
    quickLayout_->setSpacing(2);
    // The pager takes over placing and owning the bar from here on.
    pager_->setCornerWidget(quickAccess_, Qt::TopRightCorner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pager_);
    // The fixed vertical policy holds the ribbon at its hinted height, leaving spare height to the
    // rest of the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int Ribbon::addPage(const QString& title) {
    auto* page = new QWidget(pager_);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    // This stretch must stay the last item of the row: it pushes the groups to the left, and
    // makeGroup() inserts in front of it.
    row->addStretch();
    return pager_->addTab(page, title);
}

QHBoxLayout* Ribbon::pageLayout(int page) const {
    // The cast relies on addPage() having given the page a QHBoxLayout. The index must name an
    // existing page, as widget() gives null otherwise.
    return static_cast<QHBoxLayout*>(pager_->widget(page)->layout());
}

QToolButton* Ribbon::makeGroup(int page, const QString& caption, const QString& objectName,
                               const QIcon& icon) {
    auto* group = new QFrame(pager_->widget(page));
    group->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(1);
    auto* button = new QToolButton(group);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(72, 52);
    button->setAutoRaise(true);
    column->addWidget(button, 0, Qt::AlignHCenter);
    QHBoxLayout* row = pageLayout(page);
    // Inserting at count() - 1 lands just before the stretch: with two groups present the count is
    // 3, and the new group goes to index 2.
    row->insertWidget(row->count() - 1, group);
    return button;
}

QToolButton* Ribbon::addButton(int page, const QString& caption, const QString& objectName,
                               const QIcon& icon) {
    return makeGroup(page, caption, objectName, icon);
}

QMenu* Ribbon::addMenuButton(int page, const QString& caption, const QString& objectName,
                             const QIcon& icon) {
    QToolButton* button = makeGroup(page, caption, objectName, icon);
    // setMenu() does not take ownership, so the button is made the menu's parent.
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    // One press opens the menu at once; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

QToolButton* Ribbon::addQuickAccessButton(const QString& text, const QString& objectName,
                                          const QIcon& icon) {
    auto* button = new QToolButton(quickAccess_);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    quickLayout_->addWidget(button);
    return button;
}

QStringList Ribbon::pageTitles() const {
    QStringList titles;
    for (int i = 0; i < pager_->count(); ++i)
        titles << pager_->tabText(i);
    return titles;
}

// Gives -1 while there are no pages.
int Ribbon::currentPage() const { return pager_->currentIndex(); }

void Ribbon::setCurrentPage(int page) { pager_->setCurrentIndex(page); }

} // namespace zudu::ui
