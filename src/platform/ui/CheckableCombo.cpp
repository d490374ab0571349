/*
 * Keeps the tick state in the items of its own model and derives the rest from there: the texts,
 * the data and the label drawn on the closed box. Clicks and Space in the open list reach toggle()
 * through an event filter, the menu entries call setAllChecked() and invertChecks(), and these
 * paths meet in setChecked(). The model's itemChanged signal then repaints the box and emits
 * checkedChanged().
 */
#include "platform/ui/CheckableCombo.h"

#include "platform/ui/ContextMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStylePainter>

namespace zudu::ui {

CheckableCombo::CheckableCombo(QWidget* parent)
    : QComboBox(parent), items_(new QStandardItemModel(this)) {
    setModel(items_);
    // Mouse events go to the view's viewport and key presses to the view itself, so the filter has
    // to watch both.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(addContextAction(this, QStringLiteral("&Selecionar Todos"), "mniSelecionarTodosLista"),
            &QAction::triggered, this, [this] { setAllChecked(true); });
    connect(addContextAction(this, QStringLiteral("&Desmarcar Todos"), "mniDesmarcarTodosLista"),
            &QAction::triggered, this, [this] { setAllChecked(false); });
    connect(addContextAction(this, QStringLiteral("&Inverter Seleção"), "mniInverterSelecao"),
            &QAction::triggered, this, &CheckableCombo::invertChecks);
    // Comes once for each item that changes: ticking all in a list of five with two already ticked
    // emits checkedChanged() three times.
    connect(items_, &QStandardItemModel::itemChanged, this, [this] {
        update();
        emit checkedChanged();
    });
}

void CheckableCombo::addCheckItem(const QString& text, const QVariant& data, bool checked) {
    auto* item = new QStandardItem(text);
    item->setData(data, Qt::UserRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Appended only after its state is set, so adding an item, even a ticked one, emits no
    // checkedChanged().
    items_->appendRow(item);
}

bool CheckableCombo::isChecked(int index) const {
    const QStandardItem* item = items_->item(index);
    return item && item->checkState() == Qt::Checked;
}

void CheckableCombo::setChecked(int index, bool checked) {
    if (QStandardItem* item = items_->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckableCombo::setAllChecked(bool checked) {
    for (int i = 0; i < items_->rowCount(); ++i)
        setChecked(i, checked);
}

void CheckableCombo::invertChecks() {
    for (int i = 0; i < items_->rowCount(); ++i)
        setChecked(i, !isChecked(i));
}

QStringList CheckableCombo::checkedTexts() const {
    QStringList texts;
    for (int i = 0; i < items_->rowCount(); ++i)
        if (isChecked(i))
            texts << items_->item(i)->text();
    return texts;
}

QVariantList CheckableCombo::checkedData() const {
    QVariantList data;
    for (int i = 0; i < items_->rowCount(); ++i)
        if (isChecked(i))
            data << items_->item(i)->data(Qt::UserRole);
    return data;
}

void CheckableCombo::setPlaceholder(const QString& text) {
    placeholder_ = text;
    update();
}

bool CheckableCombo::eventFilter(QObject* watched, QEvent* event) {
    // The open list closes on Enter or Esc; a click or Space only toggles the item.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Swallowing the release keeps QComboBox from choosing the item and closing the list.
        toggle(view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggle(view()->currentIndex());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckableCombo::toggle(const QModelIndex& index) {
    // A click below the last item gives an invalid index and changes nothing.
    if (index.isValid())
        setChecked(index.row(), !isChecked(index.row()));
}

void CheckableCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    // This fills in the current item's text and icon; both are replaced below, since the ticks and
    // not the current item decide what the box shows.
    initStyleOption(&option);
    const QStringList texts = checkedTexts();
    option.currentText = texts.isEmpty() ? placeholder_ : texts.join(QStringLiteral(", "));
    option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace zudu::ui
