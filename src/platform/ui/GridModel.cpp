/*
 * Presents a RowTable to Qt item views: view rows index the table's visible rows, and view columns
 * index columns_, with tableColumn_ translating each one to a field position or -1. Loading,
 * filtering and sorting each run inside a model reset, so views read everything again and forget
 * selections and persistent indexes. resolve() has to follow a change of columns or loaded fields,
 * because data() and setData() index tableColumn_ by view column. Ticking a check box is the
 * lighter path: one cell changes, without a reset.
 */
#include "platform/ui/GridModel.h"

#include "platform/db/QueryModel.h"

namespace zudu::ui {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(std::vector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    // An empty list switches to default mode, which lasts across loads: each load rebuilds the
    // columns from the fields it brings.
    defaultColumns_ = columns_.empty();
    resolve();
    endResetModel();
}

int GridModel::columnOf(const QString& field) const {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    return -1;
}

void GridModel::setRowColors(RowColorOf rowColorOf) {
    rowColorOf_ = std::move(rowColorOf);
    // Colours are not stored; data() asks for them per cell, so a reset is enough to repaint with
    // the new function.
    refresh();
}

void GridModel::load(const db::Query& query) {
    beginResetModel();
    table_.load(query);
    resolve();
    endResetModel();
}

void GridModel::load(QStringList fields, std::vector<std::vector<db::Value>> rows) {
    beginResetModel();
    table_.load(std::move(fields), std::move(rows));
    resolve();
    endResetModel();
}

void GridModel::refresh() {
    beginResetModel();
    endResetModel();
}

bool GridModel::setTypedFilter(std::optional<TypedFilter> filter) {
    beginResetModel();
    // False means no typed filter is active: none was given, its text was empty, its field is
    // unknown or its number did not parse.
    const bool on = table_.setTypedFilter(std::move(filter));
    endResetModel();
    return on;
}

void GridModel::sortBy(const QStringList& fields) {
    beginResetModel();
    table_.sortBy(fields);
    endResetModel();
}

void GridModel::resolve() {
    if (defaultColumns_) {
        columns_.clear();
        for (const QString& f : table_.fields())
            columns_.push_back({f, f, {}, Qt::AlignVCenter, false});
    }
    tableColumn_.clear();
    for (const Column& c : columns_) {
        // A column whose field is not loaded keeps -1 here; data() then gives it no text and
        // setData() refuses it.
        tableColumn_.push_back(table_.fieldIndex(c.field));
        // The table needs the format too, since its typed filter searches the text as shown.
        if (c.format)
            table_.setTextOf(c.field, c.format);
    }
    if (titles_.size() != static_cast<qsizetype>(columns_.size()))
        restoreTitles();
}

void GridModel::setTitle(int column, const QString& title) {
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString GridModel::title(int column) const {
    return titles_.value(column);
}

void GridModel::restoreTitles() {
    titles_.clear();
    for (const Column& c : columns_)
        titles_ << c.title;
    // With no columns the range would run from 0 to -1, so nothing is emitted.
    if (!columns_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

db::Value GridModel::value(int row, const QString& field) const {
    const int c = table_.fieldIndex(field);
    // An unknown field or a row outside the shown range gives a default Value instead of an
    // out-of-bounds read.
    if (row < 0 || row >= table_.visibleCount() || c < 0)
        return {};
    return table_.value(table_.sourceRow(row), c);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.visibleCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= table_.visibleCount())
        return {};
    const Column& spec = columns_[static_cast<size_t>(index.column())];
    const int column = tableColumn_[static_cast<size_t>(index.column())];
    const int source = table_.sourceRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column shows only its box, not the "S" or "N" behind it.
        if (column < 0 || spec.checkBox)
            return {};
        return table_.text(source, column);
    case Qt::CheckStateRole:
        if (!spec.checkBox || column < 0)
            return {};
        return table_.value(source, column).toString() == u"S" ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(spec.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!rowColorOf_)
            return {};
        const RowColors colors = rowColorOf_(table_, source);
        const QColor& c = role == Qt::BackgroundRole ? colors.background : colors.foreground;
        // An empty variant leaves the choice to the view, which keeps its own colour.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const Column& spec = columns_[static_cast<size_t>(index.column())];
    const int column = tableColumn_[static_cast<size_t>(index.column())];
    if (!spec.checkBox || column < 0)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    const int source = table_.sourceRow(index.row());
    // This neither sorts nor filters again, so the ticked row stays where it is and index remains
    // valid for the signals below.
    table_.setValue(source, column, checked ? "S" : "N");
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Listeners get the source row, which stays the same under later sorting and filtering, unlike
    // the view row.
    emit checkToggled(source, spec.field, checked);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && columns_[static_cast<size_t>(index.column())].checkBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Numbers count shown positions from 1, so they do not travel with a row when the order
    // changes.
    if (orientation == Qt::Vertical)
        return section + 1;
    return titles_.value(section);
}

} // namespace zudu::ui
