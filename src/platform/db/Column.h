#pragma once

#include <QString>

namespace zudu::db {

// What a result column holds, as the program reads it.
enum class ColumnType {
    Integer,
    Decimal,
    Double,
    Text,
    Date,
    Time,
    DateTime,
    Blob,
    Boolean,
    Bytes
};

// Metadata of one result column, present also when no row came back.
struct Column {
    QString name;  // the label: the alias, or the column's own name
    QString field; // the table column it comes from (empty for an expression)
    QString table; // the table or view it comes from (empty for an expression)
    ColumnType type = ColumnType::Text;
    int decimals = 0; // NUMERIC/DECIMAL scale
    int size = 0;     // bytes of a text column (UTF-8: four per character)
};

// Where a column sits in a fetched row buffer; used inside the data layer only.
struct ColumnLayout {
    short sqlType = 0; // without the nullable bit
    short subType = 0;
    short scale = 0;
    short length = 0;
    int dataOffset = 0;
    int nullOffset = 0;
};

} // namespace zudu::db
