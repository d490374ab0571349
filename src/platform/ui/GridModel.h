#pragma once

#include "platform/ui/RowTable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <vector>

namespace zudu::ui {

// A grid's columns over the rows of a RowTable (the rows it shows, in their order). A column
// may be a check box over a flag field ("S"/"N"): clicking it or pressing Space ticks the row.
// Row colours come from a function of the row.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        RowTable::TextOf format;                    // empty: QueryModel's default text
        Qt::Alignment alignment = Qt::AlignVCenter; // left unless said otherwise
        bool checkBox = false;
    };
    // Background (and optionally text) colour of a source row; an invalid colour keeps the
    // grid's own.
    struct RowColors {
        QColor background;
        QColor foreground;
    };
    using RowColorOf = std::function<RowColors(const RowTable&, int sourceRow)>;

    explicit GridModel(QObject* parent = nullptr);

    RowTable& table() { return table_; }
    const RowTable& table() const { return table_; }
    // With no columns set, every field under its own name.
    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return columns_; }
    int columnOf(const QString& field) const;
    void setRowColors(RowColorOf rowColorOf);

    // Loads rows and shows them; the columns' formats are handed to the table.
    void load(const db::Query& query);
    void load(QStringList fields, std::vector<std::vector<db::Value>> rows);
    // Call after changing the table's filter or order directly.
    void refresh();

    bool setTypedFilter(std::optional<TypedFilter> filter);
    void sortBy(const QStringList& fields);

    // The title shown (a sort number may follow the initial one).
    void setTitle(int column, const QString& title);
    QString title(int column) const;
    QString initialTitle(int column) const { return columns_[static_cast<size_t>(column)].title; }
    void restoreTitles();

    // The value of a field in a shown row.
    db::Value value(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A check-box column was ticked or unticked in a source row.
    void checkToggled(int sourceRow, const QString& field, bool checked);

private:
    void resolve();

    RowTable table_;
    std::vector<Column> columns_;
    bool defaultColumns_ = true;
    std::vector<int> tableColumn_;
    QStringList titles_;
    RowColorOf rowColorOf_;
};

} // namespace zudu::ui
