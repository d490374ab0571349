/*
 * Finds columns by name for every kind of dataset and keeps the rows of the in-memory one as wide
 * as its column list.
 */
#include "platform/report/Dataset.h"

#include <stdexcept>

namespace zudu::report {

// With duplicate names the leftmost column wins.
int Dataset::columnIndex(const QString& name) const {
    for (int c = 0; c < columnCount(); ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void MemoryDataset::addRow(std::vector<Value> row) {
    // Checked on entry because value() indexes a row by column number.
    if (int(row.size()) != columnCount())
        throw std::invalid_argument("row width differs from the column count");
    rows_.push_back(std::move(row));
}

} // namespace zudu::report
