#pragma once

#include "platform/report/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zudu::report {

// What a report reads from a window: named columns and typed values per row. The database
// layer offers its queries through an adapter of this interface.
class Dataset {
public:
    virtual ~Dataset() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual Value value(int row, int column) const = 0;

    // Case-insensitive, as templates name fields; -1 when absent.
    int columnIndex(const QString& name) const;
};

// Rows held in memory; for lists a window builds itself and for tests.
class MemoryDataset : public Dataset {
public:
    explicit MemoryDataset(QStringList columns) : columns_(std::move(columns)) {}

    void addRow(std::vector<Value> row);

    int columnCount() const override { return int(columns_.size()); }
    QString columnName(int column) const override { return columns_.at(column); }
    int rowCount() const override { return int(rows_.size()); }
    Value value(int row, int column) const override { return rows_.at(row).at(column); }

private:
    QStringList columns_;
    std::vector<std::vector<Value>> rows_;
};

} // namespace zudu::report
