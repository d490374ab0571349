#pragma once

// The Firebird client API as the data layer uses it; not for callers outside platform/db.

#include "platform/db/Column.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Value.h"

#include <QByteArray>
#include <QString>
#include <ibase.h>
#include <memory>
#include <vector>

namespace zudu::db {

static_assert(sizeof(FB_API_HANDLE) == sizeof(unsigned int), "handles kept as unsigned int");

DatabaseError statusError(const ISC_STATUS* status);
[[noreturn]] inline void throwStatus(const ISC_STATUS* status) {
    throw statusError(status);
}
inline void check(const ISC_STATUS* status) {
    if (status[0] == 1 && status[1] != 0)
        throwStatus(status);
}

// Sets up the embedded engine's environment once per process (lock folder of this user).
void prepareClientEnvironment();

// A prepared DSQL statement with its input and output descriptors.
class FbStatement {
public:
    FbStatement(Connection& connection);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    // `sql` with positional '?' markers.
    void prepare(const QString& sql);
    int paramCount() const { return in_ ? in_->sqld : 0; }
    int columnCount() const { return out_ ? out_->sqld : 0; }
    const XSQLVAR& column(int i) const { return out_->sqlvar[i]; }
    const ColumnLayout& layout(int i) const { return layouts_[i]; }
    bool isSelect() const {
        return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
    }
    // Execute with values for the '?' markers in order. A select opens its cursor; a statement
    // with RETURNING or an EXECUTE PROCEDURE leaves its single output row in the row buffer.
    void execute(const std::vector<const Value*>& params);
    bool fetch();
    const char* rowData() const { return row_.data(); }
    int rowSize() const { return static_cast<int>(row_.size()); }
    bool hasOutputRow() const { return outputRow_; }
    int rowsAffected();
    QByteArray readBlob(const ISC_QUAD& id);

private:
    void bindParam(XSQLVAR& var, const Value& value, std::vector<QByteArray>& storage);
    ISC_QUAD writeBlob(const QByteArray& data);

    Connection& connection_;
    isc_stmt_handle stmt_ = 0;
    int type_ = 0;
    XSQLDA* in_ = nullptr;
    std::vector<XSQLVAR> described_; // the input descriptors as prepared, restored per execute
    XSQLDA* out_ = nullptr;
    std::vector<ColumnLayout> layouts_;
    std::vector<char> row_;
    bool cursorOpen_ = false;
    bool outputRow_ = false;
};

ColumnType columnTypeOf(const ColumnLayout& c);
// Reads one column out of a fetched row buffer.
Value decodeColumn(const ColumnLayout& c, const char* row);
// A copy of a fetched row that keeps only the bytes each column uses, and a column read from it.
QByteArray packRow(const std::vector<ColumnLayout>& layouts, const char* row);
Value unpackColumn(const ColumnLayout& c, const char* packed, int column);

} // namespace zudu::db
