/*
 * Turns clicks on column titles into in-memory sorts of the grid model. An event filter on the
 * header's viewport notes whether Ctrl is held, because the click signal that follows carries no
 * modifiers. titleClicked then keeps the numbered titles and the model's sort fields in step.
 */
#include "platform/ui/SortableGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace zudu::ui {

SortableGrid::SortableGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { titleClicked(column, ctrlHeld_); });
}

void SortableGrid::setGridModel(GridModel* model) {
    model_ = model;
    setModel(model);
}

// With no current cell this falls back to row 0, so -1 means no model or an empty one.
int SortableGrid::currentRowIndex() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : (model_ && model_->rowCount() > 0 ? 0 : -1);
}

// Keeps the cursor's column, or takes column 0 when there is no current cell; a row out of range
// is ignored.
void SortableGrid::setCurrentRowIndex(int row) {
    if (model_ && row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, std::max(currentIndex().column(), 0)));
}

void SortableGrid::titleClicked(int column, bool addToSort) {
    if (!model_ || column < 0 || column >= model_->columnCount())
        return;
    const QString field = model_->columns()[static_cast<size_t>(column)].field;
    QStringList fields = model_->table().sortFields();
    if (!addToSort || fields.isEmpty()) {
        model_->restoreTitles();
        model_->setTitle(column, model_->initialTitle(column) + QStringLiteral(" (1)"));
        fields = {field};
    } else {
        // A title that differs from its initial text marks a column already in the sort, so
        // Ctrl-clicking it again changes nothing.
        if (model_->title(column) != model_->initialTitle(column))
            return;
        // Appended before the title is set, so the size is the column's place: the second field
        // gets "  (2)".
        fields << field;
        model_->setTitle(column, model_->initialTitle(column) +
                                     QStringLiteral("  (%1)").arg(fields.size()));
    }
    model_->sortBy(fields);
    emit sorted(fields);
}

// Unlike a title click, this does not emit sorted.
void SortableGrid::restoreTitles() {
    if (!model_)
        return;
    model_->restoreTitles();
    model_->sortBy({});
}

bool SortableGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        ctrlHeld_ = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
    return QTableView::eventFilter(watched, event);
}

} // namespace zudu::ui
