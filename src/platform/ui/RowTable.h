#pragma once

#include "platform/db/Query.h"
#include "platform/db/Value.h"

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zudu::ui {

// How a typed filter compares a row's shown text with what was typed (both upper case), or,
// for numeric codes, the row's number with the number typed.
enum class FilterMatch { Contains, BeginsWith, EndsWith, EqualsNumber };

struct TypedFilter {
    QString field;
    FilterMatch match = FilterMatch::Contains;
    QString text;
};

// The rows of a list, loaded once and then narrowed and ordered in memory, without a new query.
// At most one typed filter is on at a time; fixed conditions (a caller's preset, locked filter)
// hold besides it. Sorting is stable, every field ascending, text by the pt-BR collation and
// nulls first; the order is kept while filters change, so a keystroke costs one pass.
class RowTable {
public:
    using TextOf = std::function<QString(const db::Value&)>;

    // Every visible row of the query, every column.
    void load(const db::Query& query);
    void load(QStringList fields, std::vector<std::vector<db::Value>> rows);
    void clear() { load({}, {}); }

    const QStringList& fields() const { return fields_; }
    // Index of a field by name in any case, or -1.
    int fieldIndex(const QString& field) const;
    // How a field is shown, and so matched by a typed filter (QueryModel's text by default).
    void setTextOf(const QString& field, TextOf textOf);
    QString text(int sourceRow, int column) const;

    int loadedCount() const { return static_cast<int>(rows_.size()); }
    int visibleCount() const { return static_cast<int>(visible_.size()); }
    int sourceRow(int visibleRow) const { return visible_[static_cast<size_t>(visibleRow)]; }
    const db::Value& value(int sourceRow, int column) const {
        return rows_[static_cast<size_t>(sourceRow)][static_cast<size_t>(column)];
    }
    // The visible row that shows a source row, or -1.
    int visibleRowOf(int sourceRow) const;
    void setValue(int sourceRow, int column, const db::Value& value);

    // A typed filter that cannot be applied (a letter where a number is compared) is dropped:
    // every row shows. Returns whether the filter is on.
    bool setTypedFilter(std::optional<TypedFilter> filter);
    const std::optional<TypedFilter>& typedFilter() const { return typed_; }
    void setFixedCondition(const QString& field, const db::Value& equals);
    void clearFixedConditions();

    void sortBy(const QStringList& fields);
    const QStringList& sortFields() const { return sortFields_; }

private:
    struct Fixed {
        int column;
        db::Value value;
    };
    const std::vector<QString>& upperTexts(int column) const;
    const std::vector<QCollatorSortKey>& sortKeys(int column) const;
    bool isText(int column) const;
    void rebuildOrder();
    void rebuildVisible();

    QStringList fields_;
    std::vector<std::vector<db::Value>> rows_;
    std::vector<TextOf> textOf_;
    std::optional<TypedFilter> typed_;
    int typedColumn_ = -1;
    std::optional<qint64> typedNumber_;
    QString typedUpper_;
    std::vector<Fixed> fixed_;
    QStringList sortFields_;
    std::vector<int> ordered_;
    std::vector<int> visible_;
    mutable std::vector<std::optional<std::vector<QString>>> upper_;
    mutable std::vector<std::optional<std::vector<QCollatorSortKey>>> collated_;
};

} // namespace zudu::ui
