#pragma once

#include "platform/db/Column.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedParams.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zudu::db {

class Query;

// One field of one row: read it with the As... accessors; in Insert or Edit state a field of the
// row being edited takes a value with SetValue (Value converts from int, qint64, double, Currency,
// QString, QDate, QTime, QDateTime) or Clear. A field of a dataset with no current row is null.
class Field {
public:
    QString AsString() const { return AsValue().toString(); }
    int AsInteger() const { return AsValue().toInt(); }
    qint64 AsLargeInt() const { return AsValue().toInt64(); }
    Currency AsCurrency() const { return AsValue().toCurrency(); }
    double AsFloat() const { return AsValue().toDouble(); }
    QDate AsDate() const { return AsValue().toDate(); }
    QTime AsTime() const { return AsValue().toTime(); }
    QDateTime AsDateTime() const { return AsValue().toDateTime(); }
    bool IsNull() const { return AsValue().isNull(); }
    Value AsValue() const;
    const Column& Info() const;

    void SetValue(const Value& value);
    void Clear() { SetValue(Value()); }

private:
    friend class Query;
    friend class Record;
    Field(const Query* query, int row, int column) : query_(query), row_(row), column_(column) {}
    const Query* query_;
    int row_;
    int column_;
};

// Read-only view of one row, handed to filter predicates and used for random access.
class Record {
public:
    Field FieldByName(const QString& name) const;
    Field Fields(int column) const { return Field(query_, row_, column); }

private:
    friend class Query;
    Record(const Query* query, int row) : query_(query), row_(row) {}
    const Query* query_;
    int row_;
};

// A statement and, after Open, all its rows in memory with their column metadata.
//
//   Query q(conexao);
//   q.SetSQL("select * from USUARIO where ATIVO =:P0 order by NOME");
//   q.SetParam("P0", "S");
//   q.Open();
//   for (q.First(); !q.Eof(); q.Next())
//       nomes << q.FieldByName("NOME").AsString();
//
// Parameters are named (":P0", ":COD_LOG"); values are typed and never become SQL text. PSQL
// with its own ":variables" (EXECUTE BLOCK) goes through Connection::ExecuteDirect instead.
// Statements run on the connection: in the current Transaction scope, or committed by themselves.
//
// Cached edits, for a select of one table that includes its primary key: Insert/Append or Edit,
// SetValue on the fields, Post (or Cancel), Delete; nothing reaches the database until
// ApplyUpdates, which writes DELETE, UPDATE (only the fields assigned) and INSERT (only the fields
// assigned, so column defaults apply) by the primary key read from the metadata, all in one
// transaction. An insert returns the row as stored (INSERT ... RETURNING) and the row takes those
// values: after the apply FieldByName(key) holds the key the before-insert trigger gave it, and
// the fields left unassigned hold the column defaults (blob fields excepted). When
// the apply fails nothing is written and the rows keep their pending changes.
//
// Rows may be filtered by a predicate and sorted by several fields in memory; both apply to the
// rows as fetched (plus rows inserted since) and are kept until cleared or the query is closed.
class Query {
public:
    enum class State { Inactive, Browse, Insert, Edit };
    struct SortKey {
        QString field;
        bool descending = false;
    };
    using Predicate = std::function<bool(const Record&)>;

    explicit Query(Connection& connection);
    Connection& GetConnection() const { return *connection_; }

    // Closes the query and sets a new statement; parameter values are cleared.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return sql_; }
    QStringList ParamNames() const;
    // The name without ':' in any case; a name the statement does not hold throws.
    void SetParam(const QString& name, const Value& value);
    Value ParamValue(const QString& name) const;

    // Runs the statement and fetches every row. A statement with RETURNING or an EXECUTE
    // PROCEDURE gives its one output row.
    void Open();
    // Runs an INSERT, UPDATE, DELETE or other statement; returns the rows it touched. With
    // RETURNING the returned row becomes the query's single row (read it with FieldByName).
    int ExecSQL();
    void Close();
    bool Active() const { return state_ != State::Inactive; }
    State GetState() const { return state_; }

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const std::vector<Column>& Columns() const { return columns_; }
    // Index of the field by name (any case), or -1.
    int FindField(const QString& name) const;
    // The field of the current row; an unknown name throws DatabaseError.
    Field FieldByName(const QString& name) const;
    Field Fields(int column) const { return Field(this, currentRow(), column); }

    // Navigation over the visible rows (after filter and sort), positions 0 .. RecordCount()-1.
    int RecordCount() const { return static_cast<int>(order_.size()); }
    bool IsEmpty() const { return order_.empty(); }
    int RecNo() const { return position_; }
    void SetRecNo(int position);
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    Record RecordAt(int position) const;
    // Moves to the first visible row whose field equals `value` (text compared without regard to
    // case); false, and no move, when there is none.
    bool Locate(const QString& field, const Value& value);

    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void ApplyUpdates();
    // Drops every pending change and restores the rows as fetched.
    void CancelUpdates();
    bool UpdatesPending() const;

    void SetFilter(Predicate predicate);
    void ClearFilter() { SetFilter({}); }
    bool Filtered() const { return static_cast<bool>(filter_); }
    // Stable sort by the fields in order; text sorts by the pt-BR collation, nulls first.
    void SortBy(const std::vector<SortKey>& keys);
    void ClearSort() { SortBy({}); }
    const std::vector<SortKey>& SortKeys() const { return sortKeys_; }

private:
    friend class Field;
    struct Row {
        // Deleted: fetched and deleted, not applied yet; Discarded: gone for good.
        enum class Status : unsigned char { Unchanged, Inserted, Modified, Deleted, Discarded };
        QByteArray raw;              // the row as fetched, packed; decoded on read
        std::vector<Value> values;   // decoded values, once edited or holding blobs
        std::vector<Value> original; // values as fetched, kept from the first edit
        std::vector<bool> assigned;  // fields given a value since the last apply
        Status status = Status::Unchanged;
    };
    int run();
    int fetch();
    int currentRow() const;
    int requireCurrentRow() const;
    Value cellValue(int row, int column) const;
    void setCell(int row, int column, const Value& value);
    void decode(Row& row) const;
    bool live(const Row& row) const;
    void writePending();
    void rebuildOrder();
    void moveTo(int position);
    QString updateTable() const;
    std::vector<const Value*> boundParams() const;

    Connection* connection_;
    QString sql_;
    PositionalSql positional_;
    QHash<QString, Value> params_;
    std::vector<Column> columns_;
    std::vector<ColumnLayout> layouts_;
    QHash<QString, int> fieldIndex_;
    std::vector<Row> rows_;
    std::vector<int> order_;
    int position_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    State state_ = State::Inactive;
    int editRow_ = -1;
    std::optional<Row> backup_;
    Predicate filter_;
    std::vector<SortKey> sortKeys_;
};

} // namespace zudu::db
