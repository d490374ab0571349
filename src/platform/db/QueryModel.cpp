/*
 * Shows a Query as a flat Qt table without copying its rows: data() reads a cell from the query
 * when a view asks for it. The model itself keeps specs_, the columns to show, and, in parallel,
 * fieldColumns_, the field index behind each one. resolve() rebuilds that mapping, so once the
 * query's fields change, Reload() must run before a view reads again.
 */
#include "platform/db/QueryModel.h"

#include <QLocale>

namespace zudu::db {

QueryModel::QueryModel(Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query) {
    resolve();
}

void QueryModel::SetColumns(std::vector<ColumnSpec> columns) {
    beginResetModel();
    specs_ = std::move(columns);
    // An empty list returns the model to default columns; the flag must be set before resolve(),
    // which reads it.
    defaultColumns_ = specs_.empty();
    resolve();
    endResetModel();
}

void QueryModel::Reload() {
    beginResetModel();
    resolve();
    endResetModel();
}

void QueryModel::resolve() {
    if (defaultColumns_) {
        specs_.clear();
        for (const Column& c : query_.Columns())
            specs_.push_back({c.name, c.name, {}, Qt::AlignVCenter});
    }
    fieldColumns_.clear();
    // A field the query does not have is kept as -1: its column keeps its title and data() leaves
    // its cells blank.
    for (const ColumnSpec& spec : specs_)
        fieldColumns_.push_back(query_.FindField(spec.field));
}

QString QueryModel::DefaultText(const Value& value) {
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    switch (value.type()) {
    case Value::Type::Decimal:
        // Grouped and with a decimal comma: 1234.5 shows as 1.234,50.
        return brazil.toString(value.toCurrency().roundedTo(2).toDouble(), 'f', 2);
    case Value::Type::Double:
        return brazil.toString(value.toDouble(), 'f', 2);
    case Value::Type::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return value.toString();
    }
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : query_.RecordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(specs_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= query_.RecordCount())
        return {};
    const size_t column = static_cast<size_t>(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(specs_[column].alignment);
    if (role != Qt::DisplayRole || fieldColumns_[column] < 0)
        return {};
    const Value value = query_.RecordAt(index.row()).Fields(fieldColumns_[column]).AsValue();
    return specs_[column].format ? specs_[column].format(value) : DefaultText(value);
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < static_cast<int>(specs_.size()) ? specs_[static_cast<size_t>(section)].title
                                                     : QString();
}

void QueryModel::sort(int column, Qt::SortOrder order) {
    // A view passes -1 for no sort column; the query then keeps its current order.
    if (column < 0 || column >= static_cast<int>(specs_.size()))
        return;
    // Sorting moves rows but not fields, so fieldColumns_ stays valid without resolve().
    beginResetModel();
    query_.SortBy({{specs_[static_cast<size_t>(column)].field, order == Qt::DescendingOrder}});
    endResetModel();
}

} // namespace zudu::db
