#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace zudu::db {

// A grid's view of a Query: one model row per visible row (after the query's filter and sort),
// one model column per chosen field. Call Reload() after the query was reopened, filtered,
// sorted or edited. Display text by default: dates "dd/MM/yyyy", date-times with the time,
// decimals and doubles with ",0.00" in pt-BR, everything else as the field's text; a column may
// bring its own formatter. sort() sorts the query (stable, by that one field).
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Formatter = std::function<QString(const Value&)>;
    struct ColumnSpec {
        QString field;
        QString title;
        Formatter format;                           // empty: the default display
        Qt::Alignment alignment = Qt::AlignVCenter; // Qt::AlignLeft is implied when no horizontal
    };

    explicit QueryModel(Query& query, QObject* parent = nullptr);

    // The grid's columns; with none set, every field of the query under its own name.
    void SetColumns(std::vector<ColumnSpec> columns);
    const std::vector<ColumnSpec>& ColumnSpecs() const { return specs_; }
    void Reload();
    Query& GetQuery() const { return query_; }

    static QString DefaultText(const Value& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void resolve();

    Query& query_;
    std::vector<ColumnSpec> specs_;
    bool defaultColumns_ = true;
    std::vector<int> fieldColumns_;
};

} // namespace zudu::db
