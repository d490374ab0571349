/*
 * Offers a query's rows to report code under its own column numbering. The constructor chooses the
 * query columns once, and names and values are then found through that list, while rows are read
 * from the query on demand. The query is held by reference and must outlive this object.
 */
#include "frame/DatasetConsulta.h"

namespace zudu {

DatasetConsulta::DatasetConsulta(const db::Query& consulta, const QStringList& ocultas)
    : consulta_(consulta) {
    QSet<QString> fora;
    for (const QString& nome : ocultas)
        fora.insert(nome.toUpper());
    // Names are compared in upper case. With columns A, B, C and "b" hidden, colunas_ is {0, 2},
    // so offered column 1 is C.
    for (int i = 0; i < consulta.FieldCount(); ++i)
        if (!fora.contains(consulta.Columns()[i].name.toUpper()))
            colunas_.push_back(i);
}

QString DatasetConsulta::columnName(int column) const {
    return consulta_.Columns()[colunas_.at(column)].name;
}

report::Value DatasetConsulta::value(int row, int column) const {
    return Converte(consulta_.RecordAt(row).Fields(colunas_.at(column)).AsValue());
}

report::Value DatasetConsulta::Converte(const db::Value& valor) {
    using T = db::Value::Type;
    switch (valor.type()) {
    case T::Null: return {};
    case T::Integer: return valor.toInt64();
    case T::Decimal:
        return db::Currency::fromScaled(valor.decimalDigits(), valor.decimals());
    case T::Double: return valor.toDouble();
    case T::Text: return valor.toString();
    case T::Date: return valor.toDate();
    case T::Time: return valor.toTime();
    case T::DateTime: return valor.toDateTime();
    case T::Bytes: return valor.toBytes();
    case T::Boolean: return valor.toBool();
    }
    return {};
}

} // namespace zudu
