/*
 * Keeps the loaded rows in place and works through two index lists: ordered_ holds every source
 * row in sort order, visible_ those that also pass the filters. Loading and sorting rebuild
 * ordered_ and then visible_; a filter change rebuilds visible_ alone. A source row number
 * therefore stays valid until the next load. Upper-case texts and collation keys are cached per
 * column on first use, so code that changes a value or a text function must reset the caches that
 * depend on it.
 */
#include "platform/ui/RowTable.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/QueryModel.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace zudu::ui {
namespace {

int indexIgnoringCase(const QStringList& list, const QString& name) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::optional<qint64> numberOf(const db::Value& v) {
    switch (v.type()) {
    case db::Value::Type::Integer:
        return v.toInt64();
    case db::Value::Type::Decimal:
    case db::Value::Type::Double: {
        const db::Currency c = v.toCurrency();
        return c.roundedTo(0) == c ? std::optional(c.toScaled(0)) : std::nullopt;
    }
    case db::Value::Type::Text: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void RowTable::load(const db::Query& query) {
    QStringList fields;
    for (const db::Column& c : query.Columns())
        fields << c.name;
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(static_cast<size_t>(query.RecordCount()));
    for (int r = 0; r < query.RecordCount(); ++r) {
        const db::Record record = query.RecordAt(r);
        std::vector<db::Value> row;
        row.reserve(static_cast<size_t>(fields.size()));
        for (int c = 0; c < fields.size(); ++c)
            row.push_back(record.Fields(c).AsValue());
        rows.push_back(std::move(row));
    }
    // The other overload carries texts, sort and fixed conditions over to the new rows.
    load(std::move(fields), std::move(rows));
}

void RowTable::load(QStringList fields, std::vector<std::vector<db::Value>> rows) {
    // Shown texts set before a load stay with their field.
    std::vector<TextOf> textOf(static_cast<size_t>(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
        const int old = indexIgnoringCase(fields_, fields[c]);
        if (old >= 0)
            textOf[static_cast<size_t>(c)] = textOf_[static_cast<size_t>(old)];
    }
    const QStringList sort = sortFields_;
    // Conditions are saved by field name while fields_ is still the old list, because their column
    // numbers mean nothing in the new one.
    std::vector<std::pair<QString, db::Value>> fixed;
    for (const Fixed& f : fixed_)
        fixed.emplace_back(fields_[f.column], f.value);
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    textOf_ = std::move(textOf);
    // Both caches get one empty slot per new field, to be filled when first needed.
    upper_.assign(static_cast<size_t>(fields_.size()), std::nullopt);
    collated_.assign(static_cast<size_t>(fields_.size()), std::nullopt);
    // The typed filter ends with the load, whereas fixed conditions and sort fields survive as
    // long as their field is loaded again.
    typed_.reset();
    typedColumn_ = -1;
    fixed_.clear();
    for (const auto& [field, value] : fixed)
        if (const int c = fieldIndex(field); c >= 0)
            fixed_.push_back({c, value});
    sortFields_.clear();
    for (const QString& f : sort)
        if (fieldIndex(f) >= 0)
            sortFields_ << f;
    // This comes last because it reads the fields, rows, sort and conditions set above.
    rebuildOrder();
}

int RowTable::fieldIndex(const QString& field) const {
    return indexIgnoringCase(fields_, field);
}

void RowTable::setTextOf(const QString& field, TextOf textOf) {
    const int c = fieldIndex(field);
    if (c < 0)
        return;
    textOf_[static_cast<size_t>(c)] = std::move(textOf);
    // Only the upper-case cache depends on the shown text; sorting uses the raw values, so its
    // keys stay.
    upper_[static_cast<size_t>(c)].reset();
}

QString RowTable::text(int sourceRow, int column) const {
    const db::Value& v = value(sourceRow, column);
    const TextOf& f = textOf_[static_cast<size_t>(column)];
    return f ? f(v) : db::QueryModel::DefaultText(v);
}

// A linear search through the shown rows; -1 means the row is filtered out or does not exist.
int RowTable::visibleRowOf(int sourceRow) const {
    const auto it = std::find(visible_.begin(), visible_.end(), sourceRow);
    return it == visible_.end() ? -1 : static_cast<int>(it - visible_.begin());
}

void RowTable::setValue(int sourceRow, int column, const db::Value& v) {
    rows_[static_cast<size_t>(sourceRow)][static_cast<size_t>(column)] = v;
    // The column's caches are dropped whole, but order and filter are not applied again, so the
    // row keeps its place until the next rebuild.
    upper_[static_cast<size_t>(column)].reset();
    collated_[static_cast<size_t>(column)].reset();
}

bool RowTable::setTypedFilter(std::optional<TypedFilter> filter) {
    // The old filter goes first, so a new one that cannot be used leaves no typed filter at all.
    typed_.reset();
    typedColumn_ = -1;
    typedNumber_.reset();
    if (filter && !filter->text.isEmpty()) {
        const int column = fieldIndex(filter->field);
        bool ok = column >= 0;
        if (ok && filter->match == FilterMatch::EqualsNumber) {
            // Text such as " 42 " is accepted as 42; "4x" clears ok, and the filter is not set.
            const qint64 n = filter->text.trimmed().toLongLong(&ok);
            if (ok)
                typedNumber_ = n;
        }
        if (ok) {
            typed_ = std::move(filter);
            typedColumn_ = column;
            // Read from typed_ because filter has just been moved from.
            typedUpper_ = typed_->text.toUpper();
        }
    }
    rebuildVisible();
    return typed_.has_value();
}

void RowTable::setFixedCondition(const QString& field, const db::Value& equals) {
    const int column = fieldIndex(field);
    if (column < 0)
        throw db::DatabaseError(QStringLiteral("Campo %1 não encontrado").arg(field));
    // Conditions add up, and a row must meet all of them to be shown.
    fixed_.push_back({column, equals});
    rebuildVisible();
}

void RowTable::clearFixedConditions() {
    fixed_.clear();
    rebuildVisible();
}

void RowTable::sortBy(const QStringList& fields) {
    // Checking every field before storing any leaves the current sort intact when one is unknown.
    for (const QString& f : fields)
        if (fieldIndex(f) < 0)
            throw db::DatabaseError(QStringLiteral("Campo %1 não encontrado").arg(f));
    sortFields_ = fields;
    rebuildOrder();
}

// The first non-null value decides for the whole column. A column of nulls gives false, which is
// harmless because null pairs never reach a typed comparison.
bool RowTable::isText(int column) const {
    for (const auto& row : rows_) {
        const db::Value& v = row[static_cast<size_t>(column)];
        if (!v.isNull())
            return v.type() == db::Value::Type::Text;
    }
    return false;
}

// The texts are indexed by source row, not by shown row, and the reference holds only until the
// column's cache is reset.
const std::vector<QString>& RowTable::upperTexts(int column) const {
    auto& cache = upper_[static_cast<size_t>(column)];
    if (!cache) {
        std::vector<QString> texts;
        texts.reserve(rows_.size());
        for (int r = 0; r < loadedCount(); ++r)
            texts.push_back(text(r, column).toUpper());
        cache = std::move(texts);
    }
    return *cache;
}

const std::vector<QCollatorSortKey>& RowTable::sortKeys(int column) const {
    auto& cache = collated_[static_cast<size_t>(column)];
    if (!cache) {
        // Brazilian collation places accented letters by language rather than by code point.
        // Computing a key once per row spares the sort from collating the same strings again at
        // each comparison.
        QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows_.size());
        for (const auto& row : rows_)
            keys.push_back(collator.sortKey(row[static_cast<size_t>(column)].toString()));
        cache = std::move(keys);
    }
    return *cache;
}

void RowTable::rebuildOrder() {
    ordered_.resize(rows_.size());
    // Each sort starts from load order, so with the stable sort below, ties fall back to load
    // order and not to the previous sort.
    std::iota(ordered_.begin(), ordered_.end(), 0);
    struct Key {
        int column;
        const std::vector<QCollatorSortKey>* collated;
    };
    std::vector<Key> keys;
    for (const QString& f : sortFields_) {
        const int c = fieldIndex(f);
        // The pointer leads into the cache, which nothing resets during the sort. Columns that are
        // not text compare by value instead.
        keys.push_back({c, isText(c) ? &sortKeys(c) : nullptr});
    }
    if (!keys.empty()) {
        std::stable_sort(ordered_.begin(), ordered_.end(), [&](int a, int b) {
            for (const Key& k : keys) {
                const db::Value& x = value(a, k.column);
                const db::Value& y = value(b, k.column);
                int c = 0;
                // Nulls come first: a null x against a set y gives 0 - 1 = -1, and two nulls tie.
                if (x.isNull() || y.isNull())
                    c = int(!x.isNull()) - int(!y.isNull());
                else if (k.collated)
                    c = (*k.collated)[static_cast<size_t>(a)].compare(
                        (*k.collated)[static_cast<size_t>(b)]);
                else
                    c = compare(x, y);
                // A later sort field counts only when the earlier ones tie.
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    rebuildVisible();
}

void RowTable::rebuildVisible() {
    visible_.clear();
    visible_.reserve(ordered_.size());
    // Shown texts are built only for a text match; a numeric filter compares values and needs
    // none.
    const std::vector<QString>* texts =
        typed_ && !typedNumber_ ? &upperTexts(typedColumn_) : nullptr;
    for (int r : ordered_) {
        // With no fixed conditions all_of is true, so the row goes on to the typed filter.
        bool keep = std::all_of(fixed_.begin(), fixed_.end(),
                                [&](const Fixed& f) { return value(r, f.column) == f.value; });
        if (keep && typed_) {
            if (typedNumber_) {
                // A value that is not a whole number gives an empty optional, which never equals
                // the set typedNumber_, so the row is dropped.
                keep = numberOf(value(r, typedColumn_)) == typedNumber_;
            } else {
                const QString& t = (*texts)[static_cast<size_t>(r)];
                switch (typed_->match) {
                case FilterMatch::Contains:
                    keep = t.contains(typedUpper_);
                    break;
                case FilterMatch::BeginsWith:
                    keep = t.startsWith(typedUpper_);
                    break;
                case FilterMatch::EndsWith:
                    keep = t.endsWith(typedUpper_);
                    break;
                // Not reached in practice, since this match is stored only together with a parsed
                // number and is handled above.
                case FilterMatch::EqualsNumber:
                    break;
                }
            }
        }
        if (keep)
            visible_.push_back(r);
    }
}

} // namespace zudu::ui
