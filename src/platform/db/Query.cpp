/*
 * Runs a statement, keeps its whole result in memory and lets the caller browse, filter, sort and
 * edit it, writing the changes back later in one transaction. Rows stay in rows_ at a fixed index
 * until Close(); order_ lists the indexes that are visible, and position_ points into order_.
 * Edits change only the cached row and its status until ApplyUpdates() turns those statuses into
 * delete, update and insert statements. Removed rows are marked rather than erased, because
 * order_, editRow_ and Record refer to rows by index.
 */
#include "platform/db/Query.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>

namespace zudu::db {
namespace {

// Stands in for parameters without a value. It has static storage, so the pointers boundParams()
// hands out to it stay valid.
const Value kNull;

// Quotes inside the name are doubled, so A"B becomes "A""B" and cannot end the identifier early.
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString trimmedName(const char* text, short length) {
    return QString::fromUtf8(text, length).trimmed();
}

// Brings an assigned value to the type of its column, so edited cells hold the same kind of value
// as the column declares. Null stays null for every type, and blob and byte columns take the value
// as it comes.
Value coerce(const Value& v, const Column& column) {
    if (v.isNull())
        return v;
    switch (column.type) {
    case ColumnType::Integer:
        return Value(static_cast<long long>(v.toInt64()));
    case ColumnType::Decimal:
        return v.type() == Value::Type::Decimal ? v : Value(v.toCurrency());
    case ColumnType::Double:
        return Value(v.toDouble());
    case ColumnType::Date:
        return Value(v.toDate());
    case ColumnType::Time:
        return Value(v.toTime());
    case ColumnType::DateTime:
        return Value(v.toDateTime());
    case ColumnType::Boolean:
        return Value::boolean(v.toBool());
    case ColumnType::Text:
        return v.type() == Value::Type::Text ? v : Value(v.toString());
    case ColumnType::Blob:
    case ColumnType::Bytes:
        return v;
    }
    return v;
}

// Prepared statements of one apply, by their text.
class StatementCache {
public:
    explicit StatementCache(Connection& connection) : connection_(connection) {}
    // Rows that produce the same text share one prepared statement, for example two updates that
    // set the same columns. The map holds pointers, so a returned reference stays valid while
    // further statements are added.
    FbStatement& get(const QString& sql) {
        auto& slot = statements_[sql];
        if (!slot) {
            slot = std::make_unique<FbStatement>(connection_);
            slot->prepare(sql);
        }
        return *slot;
    }

private:
    Connection& connection_;
    std::map<QString, std::unique_ptr<FbStatement>> statements_;
};

} // namespace

// The column is checked first; a valid column on row -1, as FieldByName() gives on an empty set,
// then reads as a default Value instead of failing.
Value Field::AsValue() const {
    if (column_ < 0 || column_ >= query_->FieldCount())
        throw DatabaseError(QStringLiteral("Campo %1 inexistente").arg(column_));
    return query_->cellValue(row_, column_);
}

const Column& Field::Info() const {
    return query_->columns_.at(static_cast<size_t>(column_));
}

void Field::SetValue(const Value& value) {
    auto* query = const_cast<Query*>(query_);
    // Being in an edit state is not enough: the field must also belong to the row being edited, so
    // a Field taken from RecordAt() on another row is refused.
    if ((query->state_ != Query::State::Insert && query->state_ != Query::State::Edit) ||
        row_ != query->editRow_)
        throw DatabaseError(QStringLiteral("O campo %1 só aceita valores em inclusão ou alteração")
                                .arg(Info().name));
    query->setCell(row_, column_, value);
}

Field Record::FieldByName(const QString& name) const {
    const int column = query_->FindField(name);
    if (column < 0)
        throw DatabaseError(QStringLiteral("Campo %1 não encontrado").arg(name));
    return Field(query_, row_, column);
}

Query::Query(Connection& connection) : connection_(&connection) {}

void Query::SetSQL(const QString& sql) {
    Close();
    sql_ = sql;
    positional_ = toPositional(sql);
    // Values belong to the old text's names. Close() leaves them alone, so reopening the same
    // statement reuses them.
    params_.clear();
}

QStringList Query::ParamNames() const {
    QStringList names = positional_.names;
    names.removeDuplicates();
    return names;
}

// Accepts "p0", "P0" and ":P0" alike, since names are stored in upper case without the colon. A
// name the statement does not contain is an error, which catches misspellings before execution.
void Query::SetParam(const QString& name, const Value& value) {
    QString key = name.toUpper();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    if (!positional_.names.contains(key))
        throw DatabaseError(QStringLiteral("Parâmetro %1 não existe no comando").arg(name));
    params_.insert(key, value);
}

Value Query::ParamValue(const QString& name) const {
    return params_.value(name.toUpper());
}

// Builds one pointer per marker, in marker order, so a name used twice yields the same pointer
// twice. The pointers lead into params_, which must not change until the statement has been
// executed.
std::vector<const Value*> Query::boundParams() const {
    std::vector<const Value*> bound;
    bound.reserve(static_cast<size_t>(positional_.names.size()));
    for (const QString& name : positional_.names) {
        const auto it = params_.constFind(name);
        bound.push_back(it == params_.constEnd() ? &kNull : &*it);
    }
    return bound;
}

void Query::Open() {
    Close();
    run();
    First();
}

int Query::ExecSQL() {
    Close();
    const int affected = run();
    First();
    return affected;
}

// fetch() fills the columns and rows as it goes, so a failure halfway would leave a partial
// result; closing before rethrowing leaves the query empty and inactive.
int Query::run() {
    try {
        return fetch();
    } catch (...) {
        Close();
        throw;
    }
}

// Reads everything inside the transaction, blob contents included, so later browsing needs no open
// cursor. The statement is local to the lambda and is destroyed before the lambda returns. The
// result is the affected row count, which stays 0 for a select.
int Query::fetch() {
    int affected = 0;
    connection_->RunInTransaction([&] {
        FbStatement statement(*connection_);
        statement.prepare(positional_.sql);
        const int count = statement.columnCount();
        bool blobs = false;
        for (int i = 0; i < count; ++i) {
            const XSQLVAR& var = statement.column(i);
            const ColumnLayout& layout = statement.layout(i);
            Column c;
            c.name = trimmedName(var.aliasname, var.aliasname_length);
            c.field = trimmedName(var.sqlname, var.sqlname_length);
            c.table = trimmedName(var.relname, var.relname_length);
            c.type = columnTypeOf(layout);
            // The scale is a negative power of ten: -2 means two decimals.
            c.decimals = layout.scale < 0 ? -layout.scale : 0;
            c.size = layout.length;
            blobs = blobs || c.type == ColumnType::Blob;
            // With duplicate names the first column keeps the name: in a select giving ID, NAME,
            // ID, a lookup of ID finds column 0. The later one can still be reached by index.
            if (!fieldIndex_.contains(c.name.toUpper()))
                fieldIndex_.insert(c.name.toUpper(), i);
            columns_.push_back(c);
            layouts_.push_back(layout);
        }
        auto addRow = [&] {
            Row row;
            row.raw = packRow(layouts_, statement.rowData());
            // Without blob columns a row stays packed until it is edited. With them it is decoded
            // at once, because the row buffer holds only a blob's id and the cell has to be
            // replaced by the contents.
            if (blobs) {
                decode(row);
                for (int i = 0; i < count; ++i) {
                    const ColumnLayout& l = layouts_[static_cast<size_t>(i)];
                    const char* raw = statement.rowData();
                    // A negative null indicator marks a null blob, which has no contents to read.
                    if (columns_[static_cast<size_t>(i)].type != ColumnType::Blob ||
                        *reinterpret_cast<const short*>(raw + l.nullOffset) < 0)
                        continue;
                    ISC_QUAD id;
                    // The id is copied out bytewise because its place in the buffer need not be
                    // aligned for ISC_QUAD.
                    std::memcpy(&id, raw + l.dataOffset, sizeof id);
                    const QByteArray data = statement.readBlob(id);
                    // Subtype 1 is text and is decoded as UTF-8; other subtypes are kept as bytes.
                    row.values[static_cast<size_t>(i)] =
                        l.subType == 1 ? Value(QString::fromUtf8(data)) : Value::bytes(data);
                }
            }
            rows_.push_back(std::move(row));
        };
        statement.execute(boundParams());
        if (statement.isSelect()) {
            while (statement.fetch())
                addRow();
        } else {
            if (statement.hasOutputRow())
                addRow();
            affected = statement.rowsAffected();
        }
    });
    // A statement without output columns, such as a plain update, leaves the query inactive, so
    // Insert() and Edit() refuse to work on it.
    state_ = columns_.empty() ? State::Inactive : State::Browse;
    rebuildOrder();
    return affected;
}

// Drops the result with its filter, sort keys and unapplied changes, but keeps the SQL text and
// the parameter values for the next Open().
void Query::Close() {
    state_ = State::Inactive;
    columns_.clear();
    layouts_.clear();
    fieldIndex_.clear();
    rows_.clear();
    order_.clear();
    filter_ = {};
    sortKeys_.clear();
    editRow_ = -1;
    backup_.reset();
    position_ = 0;
    eof_ = bof_ = true;
}

// The index is keyed in upper case, so a name already in that form is found without building a
// converted copy. Returns -1 when the column is unknown.
int Query::FindField(const QString& name) const {
    const auto it = fieldIndex_.constFind(name);
    if (it != fieldIndex_.constEnd())
        return *it;
    return fieldIndex_.value(name.toUpper(), -1);
}

Field Query::FieldByName(const QString& name) const {
    return Record(this, currentRow()).FieldByName(name);
}

int Query::currentRow() const {
    return order_.empty() ? -1 : order_[static_cast<size_t>(position_)];
}

int Query::requireCurrentRow() const {
    if (order_.empty())
        throw DatabaseError(QStringLiteral("Nenhum registro selecionado"));
    return currentRow();
}

// A row is stored in one of two forms: packed bytes, or decoded values once values is filled. The
// decoded form takes precedence, and reading a packed cell does not convert the row.
Value Query::cellValue(int row, int column) const {
    if (row < 0)
        return {};
    const Row& r = rows_[static_cast<size_t>(row)];
    if (!r.values.empty())
        return r.values[static_cast<size_t>(column)];
    return unpackColumn(layouts_[static_cast<size_t>(column)], r.raw.constData(), column);
}

// Switches a row from packed to decoded form and releases the packed bytes, so the two cannot
// drift apart. Calling it again changes no value and keeps the assigned flags already set.
void Query::decode(Row& row) const {
    if (row.values.empty()) {
        row.values.reserve(layouts_.size());
        for (size_t i = 0; i < layouts_.size(); ++i)
            row.values.push_back(row.raw.isEmpty() ? Value()
                                                   : unpackColumn(layouts_[i], row.raw.constData(),
                                                                  static_cast<int>(i)));
        row.raw.clear();
    }
    row.assigned.resize(layouts_.size(), false);
}

void Query::setCell(int row, int column, const Value& value) {
    Row& r = rows_[static_cast<size_t>(row)];
    decode(r);
    r.values[static_cast<size_t>(column)] = coerce(value, columns_[static_cast<size_t>(column)]);
    // The flag decides which columns writePending() sends, so assigning null counts as a change
    // too.
    r.assigned[static_cast<size_t>(column)] = true;
}

bool Query::live(const Row& row) const {
    return row.status != Row::Status::Deleted && row.status != Row::Status::Discarded;
}

// Recomputes the visible rows from scratch: live rows that pass the filter, then sorted. It leaves
// position_ untouched, so callers must reposition afterwards, as the new order may be shorter.
void Query::rebuildOrder() {
    order_.clear();
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        if (live(rows_[static_cast<size_t>(i)]) && (!filter_ || filter_(Record(this, i))))
            order_.push_back(i);
    }
    if (sortKeys_.empty())
        return;
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const size_t n = order_.size();
    struct Key {
        int column;
        bool descending;
        std::vector<Value> values;
        std::vector<std::optional<QCollatorSortKey>> text;
    };
    std::vector<Key> keys;
    for (const SortKey& s : sortKeys_) {
        Key key{FindField(s.field), s.descending, {}, {}};
        if (key.column < 0)
            throw DatabaseError(QStringLiteral("Campo %1 não encontrado").arg(s.field));
        const bool text = columns_[static_cast<size_t>(key.column)].type == ColumnType::Text ||
                          columns_[static_cast<size_t>(key.column)].type == ColumnType::Blob;
        // Keys are computed once per row rather than in each comparison. They are indexed by place
        // in order_, not by row index, to match the permutation sorted below.
        for (size_t p = 0; p < n; ++p) {
            Value v = cellValue(order_[p], key.column);
            if (text)
                key.text.push_back(v.isNull() ? std::nullopt
                                              : std::optional(collator.sortKey(v.toString())));
            else
                key.values.push_back(std::move(v));
        }
        keys.push_back(std::move(key));
    }
    std::vector<size_t> permutation(n);
    std::iota(permutation.begin(), permutation.end(), size_t{0});
    // The sort is stable, so rows equal on all keys keep their fetch order. Later keys are
    // consulted only when earlier ones tie.
    std::stable_sort(permutation.begin(), permutation.end(), [&](size_t a, size_t b) {
        for (const Key& k : keys) {
            int c = 0;
            if (!k.text.empty()) {
                const auto& x = k.text[a];
                const auto& y = k.text[b];
                // A null against a text gives 0 - 1 = -1, so nulls come first ascending and last
                // descending; two nulls tie.
                c = (x && y) ? x->compare(*y) : int(bool(x)) - int(bool(y));
            } else {
                c = compare(k.values[a], k.values[b]);
            }
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<int> sorted;
    sorted.reserve(n);
    // Maps places back to rows: order_ {4, 7, 9} with permutation {2, 0, 1} becomes {9, 4, 7}.
    for (size_t p : permutation)
        sorted.push_back(order_[p]);
    order_ = std::move(sorted);
}

void Query::SetFilter(Predicate predicate) {
    // The open edit is posted first, so the filter judges a finished row and the rebuild cannot
    // hide one still being edited.
    if (state_ == State::Insert || state_ == State::Edit)
        Post();
    filter_ = std::move(predicate);
    rebuildOrder();
    First();
}

void Query::SortBy(const std::vector<SortKey>& keys) {
    if (state_ == State::Insert || state_ == State::Edit)
        Post();
    sortKeys_ = keys;
    rebuildOrder();
    First();
}

// The common path for navigation: leaving a row posts its edit, and the target is clamped, so with
// 3 records position 7 becomes 2. Both end flags are cleared unless the set is empty; callers that
// need one set it afterwards.
void Query::moveTo(int position) {
    if (state_ == State::Insert || state_ == State::Edit)
        Post();
    const int last = RecordCount() - 1;
    position_ = std::clamp(position, 0, std::max(last, 0));
    eof_ = bof_ = order_.empty();
}

void Query::SetRecNo(int position) {
    moveTo(position);
}

void Query::First() {
    moveTo(0);
    bof_ = true;
}

// On the last row the position stays put and only eof_ is raised, so a loop that runs until eof_
// sees the last row before it stops.
void Query::Next() {
    if (position_ + 1 < RecordCount()) {
        moveTo(position_ + 1);
    } else {
        moveTo(position_);
        eof_ = true;
    }
}

void Query::Prior() {
    if (position_ > 0) {
        moveTo(position_ - 1);
    } else {
        moveTo(position_);
        bof_ = true;
    }
}

void Query::Last() {
    moveTo(RecordCount() - 1);
    eof_ = true;
}

Record Query::RecordAt(int position) const {
    if (position < 0 || position >= RecordCount())
        throw DatabaseError(QStringLiteral("Registro %1 fora do conjunto").arg(position));
    return Record(this, order_[static_cast<size_t>(position)]);
}

// Searches the visible rows from the first, in their current order. Without a match the position
// and any open edit are left as they were.
bool Query::Locate(const QString& field, const Value& value) {
    const int column = FindField(field);
    if (column < 0)
        throw DatabaseError(QStringLiteral("Campo %1 não encontrado").arg(field));
    for (int position = 0; position < RecordCount(); ++position) {
        if (compare(cellValue(order_[static_cast<size_t>(position)], column), value) == 0) {
            moveTo(position);
            return true;
        }
    }
    return false;
}

void Query::Insert() {
    if (state_ == State::Inactive)
        throw DatabaseError(QStringLiteral("Consulta fechada"));
    if (state_ != State::Browse)
        Post();
    Row row;
    row.values.assign(columns_.size(), Value());
    row.assigned.assign(columns_.size(), false);
    row.status = Row::Status::Inserted;
    rows_.push_back(std::move(row));
    const int position = order_.empty() ? 0 : position_;
    // The row is stored last but shown before the current one: with order_ {0, 1, 2} and position
    // 1, new row 3 gives {0, 3, 1, 2}. The filter and sort are not applied to it here.
    order_.insert(order_.begin() + position, static_cast<int>(rows_.size()) - 1);
    position_ = position;
    eof_ = bof_ = false;
    editRow_ = static_cast<int>(rows_.size()) - 1;
    state_ = State::Insert;
}

void Query::Append() {
    Insert();
    const int row = order_[static_cast<size_t>(position_)];
    order_.erase(order_.begin() + position_);
    order_.push_back(row);
    // Set directly, because moveTo() would post the row that has just been started.
    position_ = RecordCount() - 1;
}

void Query::Edit() {
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ == State::Inactive)
        throw DatabaseError(QStringLiteral("Consulta fechada"));
    const int row = requireCurrentRow();
    Row& r = rows_[static_cast<size_t>(row)];
    // The copy is taken before decoding and before any assignment, so Cancel() puts back the exact
    // earlier state, assigned flags included.
    backup_ = r;
    decode(r);
    // Saved only on the first edit since the last apply. Later edits keep these values, because
    // the update must find the row by the key stored in the database.
    if (r.status == Row::Status::Unchanged && r.original.empty())
        r.original = r.values;
    editRow_ = row;
    state_ = State::Edit;
}

// Ends the edit in memory only; nothing reaches the database here. An inserted row keeps its
// Inserted status when edited again, so it is still written as one insert.
void Query::Post() {
    if (state_ == State::Edit) {
        Row& r = rows_[static_cast<size_t>(editRow_)];
        if (r.status == Row::Status::Unchanged)
            r.status = Row::Status::Modified;
    }
    if (state_ == State::Edit || state_ == State::Insert) {
        state_ = State::Browse;
        editRow_ = -1;
        backup_.reset();
    }
}

void Query::Cancel() {
    if (state_ == State::Insert) {
        rows_[static_cast<size_t>(editRow_)].status = Row::Status::Discarded;
        order_.erase(order_.begin() + position_);
    } else if (state_ == State::Edit) {
        rows_[static_cast<size_t>(editRow_)] = std::move(*backup_);
    } else {
        return;
    }
    // The state must leave Insert or Edit before moveTo(), which would otherwise post the edit
    // being cancelled.
    state_ = State::Browse;
    editRow_ = -1;
    backup_.reset();
    moveTo(position_);
}

void Query::Delete() {
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    Post();
    const int row = requireCurrentRow();
    Row& r = rows_[static_cast<size_t>(row)];
    // The database has not seen this row, so it is discarded and needs no delete statement.
    if (r.status == Row::Status::Inserted) {
        r.status = Row::Status::Discarded;
    } else {
        decode(r);
        if (r.original.empty())
            r.original = r.values;
        r.status = Row::Status::Deleted;
    }
    order_.erase(order_.begin() + position_);
    // The next row slides into the gap: deleting at position 1 of {5, 6, 7} leaves {5, 7} with row
    // 7 current. After deleting the last row, clamping selects the one before it.
    moveTo(position_);
}

bool Query::UpdatesPending() const {
    if (state_ == State::Insert || state_ == State::Edit)
        return true;
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) {
        return r.status == Row::Status::Inserted || r.status == Row::Status::Modified ||
               r.status == Row::Status::Deleted;
    });
}

void Query::CancelUpdates() {
    Cancel();
    for (Row& r : rows_) {
        if (r.status == Row::Status::Inserted) {
            r.status = Row::Status::Discarded;
        } else if (r.status == Row::Status::Modified || r.status == Row::Status::Deleted) {
            // Modified and deleted rows have their original values, saved by Edit() or Delete().
            // Deleted ones become visible again through the rebuild below.
            r.values = r.original;
            r.original.clear();
            r.assigned.assign(columns_.size(), false);
            r.status = Row::Status::Unchanged;
        }
    }
    rebuildOrder();
    First();
}

// Computed columns carry no table name and are skipped; columns from two different tables make the
// target ambiguous and are refused.
QString Query::updateTable() const {
    QString table;
    for (const Column& c : columns_) {
        if (c.table.isEmpty())
            continue;
        if (!table.isEmpty() && c.table != table)
            throw DatabaseError(
                QStringLiteral("Alterações em cache exigem um select de uma só tabela"));
        table = c.table;
    }
    if (table.isEmpty())
        throw DatabaseError(QStringLiteral("O select não tem colunas de uma tabela"));
    return table;
}

void Query::ApplyUpdates() {
    Post();
    if (!UpdatesPending())
        return;
    // If this throws, the statuses below are not reset, so the changes remain pending and can be
    // applied again.
    writePending();
    for (Row& r : rows_) {
        if (r.status == Row::Status::Deleted)
            r.status = Row::Status::Discarded;
        else if (live(r)) {
            r.status = Row::Status::Unchanged;
            r.original.clear();
            r.assigned.assign(columns_.size(), false);
        }
    }
}

void Query::writePending() {
    const QString table = updateTable();
    std::vector<int> writable;
    for (int i = 0; i < FieldCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].table == table &&
            !columns_[static_cast<size_t>(i)].field.isEmpty())
            writable.push_back(i);
    }
    const QStringList key = connection_->PrimaryKey(table);
    std::vector<int> keyColumns;
    for (const QString& k : key) {
        const auto it = std::find_if(writable.begin(), writable.end(), [&](int i) {
            return columns_[static_cast<size_t>(i)].field == k;
        });
        // Records where each key part sits in the select: key {ID, ITEM} with columns ITEM, ID
        // gives {1, 0}. A missing part becomes -1, which stops updates and deletes in whereKey()
        // but not inserts.
        keyColumns.push_back(it == writable.end() ? -1 : *it);
    }
    // Appends the key values to params, so an update must have added its set values before the
    // call to match the marker order. The original values are used because the edit may have
    // changed the key itself.
    auto whereKey = [&](const Row& r, std::vector<Value>& params) {
        if (key.isEmpty() || std::count(keyColumns.begin(), keyColumns.end(), -1) > 0)
            throw DatabaseError(
                QStringLiteral("O select de %1 não traz a chave primária da tabela").arg(table));
        QStringList terms;
        for (size_t k = 0; k < keyColumns.size(); ++k) {
            terms << quoted(key[static_cast<int>(k)]) + QStringLiteral(" = ?");
            params.push_back(r.original[static_cast<size_t>(keyColumns[k])]);
        }
        return QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    };
    auto run = [&](FbStatement& statement, const std::vector<Value>& params) {
        std::vector<const Value*> bound;
        for (const Value& v : params)
            bound.push_back(&v);
        statement.execute(bound);
    };
    auto vanished = [&] {
        return DatabaseError(
            QStringLiteral("Registro de %1 foi excluído ou alterado por outro usuário").arg(table));
    };

    // An insert returns the row as stored (its key from the trigger, the column defaults);
    // those values enter the rows only once the whole apply has gone through.
    std::vector<int> returned;
    QStringList returnedNames;
    for (int i : writable) {
        // Blobs are left out because the returned row would hold only their ids, not their
        // contents.
        if (columns_[static_cast<size_t>(i)].type != ColumnType::Blob) {
            returned.push_back(i);
            returnedNames << quoted(columns_[static_cast<size_t>(i)].field);
        }
    }
    std::vector<std::pair<size_t, std::vector<Value>>> inserted;
    connection_->RunInTransaction([&] {
        StatementCache cache(*connection_);
        // Deletes go first, then updates, then inserts, so a unique value freed by a deleted row
        // can be used again in the same apply.
        for (const Row& r : rows_) {
            if (r.status != Row::Status::Deleted)
                continue;
            std::vector<Value> params;
            const QString sql =
                QStringLiteral("delete from ") + quoted(table) + whereKey(r, params);
            FbStatement& statement = cache.get(sql);
            run(statement, params);
            // No affected row means the key no longer exists; the exception abandons the rest of
            // the apply.
            if (statement.rowsAffected() == 0)
                throw vanished();
        }
        for (const Row& r : rows_) {
            if (r.status != Row::Status::Modified)
                continue;
            std::vector<Value> params;
            QStringList sets;
            for (int i : writable) {
                if (r.assigned[static_cast<size_t>(i)]) {
                    sets << quoted(columns_[static_cast<size_t>(i)].field) + QStringLiteral(" = ?");
                    params.push_back(r.values[static_cast<size_t>(i)]);
                }
            }
            // An edit posted without assigning a writable column has nothing to send.
            if (sets.isEmpty())
                continue;
            const QString sql = QStringLiteral("update ") + quoted(table) +
                                QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                                whereKey(r, params);
            FbStatement& statement = cache.get(sql);
            run(statement, params);
            if (statement.rowsAffected() == 0)
                throw vanished();
        }
        for (size_t row = 0; row < rows_.size(); ++row) {
            const Row& r = rows_[row];
            if (r.status != Row::Status::Inserted)
                continue;
            std::vector<Value> params;
            QStringList names;
            for (int i : writable) {
                // Unassigned columns are left out of the insert so that the database supplies
                // their defaults; sending null would override them.
                if (r.assigned[static_cast<size_t>(i)]) {
                    names << quoted(columns_[static_cast<size_t>(i)].field);
                    params.push_back(r.values[static_cast<size_t>(i)]);
                }
            }
            QString sql = QStringLiteral("insert into ") + quoted(table);
            if (names.isEmpty())
                sql += QStringLiteral(" default values");
            else
                sql += QStringLiteral(" (%1) values (%2)")
                           .arg(names.join(QStringLiteral(", ")),
                                QStringList(names.size(), QStringLiteral("?"))
                                    .join(QStringLiteral(", ")));
            if (!returned.empty())
                sql += QStringLiteral(" returning ") + returnedNames.join(QStringLiteral(", "));
            FbStatement& statement = cache.get(sql);
            run(statement, params);
            if (statement.hasOutputRow()) {
                std::vector<Value> values;
                for (int k = 0; k < statement.columnCount(); ++k)
                    values.push_back(decodeColumn(statement.layout(k), statement.rowData()));
                inserted.emplace_back(row, std::move(values));
            }
        }
    });
    // Runs after the transaction call has returned, so a failed apply leaves the cached values
    // unchanged. values[k] belongs to returned[k] because the returning list was built in that
    // order.
    for (auto& [row, values] : inserted) {
        for (size_t k = 0; k < returned.size(); ++k)
            rows_[row].values[static_cast<size_t>(returned[k])] = values[k];
    }
}

} // namespace zudu::db
