#pragma once

#include "platform/db/Query.h"
#include "platform/report/Dataset.h"

#include <QSet>

namespace zudu {

// The rows of a query, as its filter and sort show them, offered to a report template.
// Columns listed in `ocultas` (secrets such as the SMTP password) are not offered at all.
class DatasetConsulta : public report::Dataset {
public:
    explicit DatasetConsulta(const db::Query& consulta, const QStringList& ocultas = {});

    int columnCount() const override { return int(colunas_.size()); }
    QString columnName(int column) const override;
    int rowCount() const override { return consulta_.RecordCount(); }
    report::Value value(int row, int column) const override;

    static report::Value Converte(const db::Value& valor);

private:
    const db::Query& consulta_;
    std::vector<int> colunas_; // query column of each offered column
};

} // namespace zudu
