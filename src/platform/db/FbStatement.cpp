/*
 * Runs one SQL statement through Firebird's descriptor interface and converts values both ways.
 * prepare must come first: it describes columns and parameters and lays out a single row buffer
 * that the client library fills. execute binds the parameters and runs the statement, and fetch
 * then brings each row of a cursor into that buffer. From there decodeColumn reads a value
 * directly, or packRow makes a compact copy that unpackColumn reads later. BLOB contents travel
 * separately, through readBlob and writeBlob.
 */
#include "platform/db/FbStatement.h"

#include <cstdlib>
#include <cstring>

namespace zudu::db {
namespace {

constexpr unsigned short kDialect = 3;
// Day 0 of Firebird dates (17 Nov 1858) as a Julian day number.
constexpr qint64 kDateEpoch = 2400001;
constexpr int kTextCharset = 4; // UTF8
constexpr int kOctetsCharset = 1;

// The block is zeroed and has room for `count` entries, which sqln tells the library; the library
// reports the number it needs in sqld. It comes from calloc, so it is released with std::free.
XSQLDA* allocateDescriptor(int count) {
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<short>(count);
    return da;
}

bool isExactNumber(short type) {
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

int readInfoInt(const char* p, int length) {
    return static_cast<int>(isc_vax_integer(p, static_cast<short>(length)));
}

// Copying the bytes avoids a misaligned read: packed rows place values at any address.
template <typename T> T readAs(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Firebird keeps NUMERIC as an integer with a negative scale: digits 12345 with scale -2 are
// 123.45.
Value exactNumber(std::int64_t digits, short scale) {
    return scale < 0 ? Value::decimal(digits, -scale) : Value(static_cast<long long>(digits));
}

} // namespace

// fb_interpret moves `cursor` on by one message per call and returns 0 at the end, while `status`
// stays at the start for the SQL code and the state. The state has five characters and a
// terminator.
DatabaseError statusError(const ISC_STATUS* status) {
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor))
        lines << QString::fromUtf8(buffer);
    char state[6] = {};
    fb_sqlstate(state, status);
    return DatabaseError(lines.join(u'\n'), static_cast<int>(isc_sqlcode(status)),
                         QString::fromLatin1(state));
}

ColumnType columnTypeOf(const ColumnLayout& c) {
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // NUMERIC and DECIMAL arrive as integer types; just the scale tells them from true
        // integers.
        return c.scale < 0 ? ColumnType::Decimal : ColumnType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::DateTime;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    case SQL_TEXT:
    case SQL_VARYING:
        // For character columns the subtype carries the character set, and OCTETS means raw bytes.
        return c.subType == kOctetsCharset ? ColumnType::Bytes : ColumnType::Text;
    default:
        return ColumnType::Text;
    }
}

namespace {

// A column's value from its bytes: for VARYING the characters without the length prefix.
Value decodeValue(const ColumnLayout& c, const char* p, int length) {
    switch (c.sqlType) {
    case SQL_VARYING:
    case SQL_TEXT: {
        if (c.subType == kOctetsCharset)
            return Value::bytes(QByteArray(p, length));
        // CHAR values come padded with blanks to the column's length; a VARYING keeps the trailing
        // blanks it was stored with.
        if (c.sqlType == SQL_TEXT)
            while (length > 0 && p[length - 1] == ' ')
                --length;
        return QString::fromUtf8(p, length);
    }
    case SQL_SHORT:
        return exactNumber(readAs<std::int16_t>(p), c.scale);
    case SQL_LONG:
        return exactNumber(readAs<std::int32_t>(p), c.scale);
    case SQL_INT64:
        return exactNumber(readAs<std::int64_t>(p), c.scale);
    case SQL_FLOAT:
        return static_cast<double>(readAs<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readAs<double>(p);
    case SQL_TYPE_DATE:
        return QDate::fromJulianDay(readAs<ISC_DATE>(p) + kDateEpoch);
    case SQL_TYPE_TIME:
        // ISC_TIME counts ten-thousandths of a second, so dividing by 10 gives milliseconds.
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(readAs<ISC_TIME>(p) / 10));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return QDateTime(QDate::fromJulianDay(ts.timestamp_date + kDateEpoch),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)));
    }
    case SQL_BOOLEAN:
        return Value::boolean(*p != 0);
    // A BLOB ends here too and gives an empty Value: the row holds just its id, and the contents
    // need readBlob.
    default:
        return {};
    }
}

// The bytes a column really uses in the row buffer (a VARYING without its unused tail).
std::pair<const char*, int> usedBytes(const ColumnLayout& c, const char* row) {
    const char* p = row + c.dataOffset;
    if (c.sqlType == SQL_VARYING)
        return {p + 2, readAs<unsigned short>(p)};
    return {p, c.length};
}

bool isNullIn(const ColumnLayout& c, const char* row) {
    // The library sets a negative indicator for NULL; the data bytes then mean nothing.
    return readAs<short>(row + c.nullOffset) < 0;
}

} // namespace

Value decodeColumn(const ColumnLayout& c, const char* row) {
    if (isNullIn(c, row))
        return {};
    const auto [p, length] = usedBytes(c, row);
    return decodeValue(c, p, length);
}

// Packed row: (columns + 1) offsets, then per column one presence byte and its used bytes.
QByteArray packRow(const std::vector<ColumnLayout>& layouts, const char* row) {
    // Sizes the result first, then fills it. With an INTEGER column holding 7 and a second column
    // that is NULL, the header takes 3 x 4 = 12 bytes, the first column 1 + 4 and the second 1, so
    // 18 bytes in all with offsets 12, 17 and 18.
    const size_t n = layouts.size();
    const size_t header = (n + 1) * sizeof(std::uint32_t);
    size_t size = header;
    for (const ColumnLayout& c : layouts)
        size += 1 + (isNullIn(c, row) ? 0 : static_cast<size_t>(usedBytes(c, row).second));
    QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
    char* out = packed.data();
    std::uint32_t at = static_cast<std::uint32_t>(header);
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(out + i * sizeof at, &at, sizeof at);
        const ColumnLayout& c = layouts[i];
        const bool present = !isNullIn(c, row);
        out[at++] = present ? 1 : 0;
        if (present) {
            const auto [p, length] = usedBytes(c, row);
            std::memcpy(out + at, p, static_cast<size_t>(length));
            at += static_cast<std::uint32_t>(length);
        }
    }
    // The extra offset marks the end of the last column, so unpackColumn can get every length as a
    // difference.
    std::memcpy(out + n * sizeof at, &at, sizeof at);
    return packed;
}

// Needs the same layout the row was packed with. A column from offset 12 to 17 has 17 - 12 - 1 = 4
// bytes of data, the 1 being the presence byte.
Value unpackColumn(const ColumnLayout& c, const char* packed, int column) {
    const auto from = readAs<std::uint32_t>(packed + column * sizeof(std::uint32_t));
    const auto to = readAs<std::uint32_t>(packed + (column + 1) * sizeof(std::uint32_t));
    if (packed[from] == 0)
        return {};
    return decodeValue(c, packed + from + 1, static_cast<int>(to - from - 1));
}

FbStatement::FbStatement(Connection& connection) : connection_(connection) {}

// A failure to free the statement is ignored, as a destructor has nobody to report it to. The
// descriptors may still be null when prepare failed early, which std::free accepts.
FbStatement::~FbStatement() {
    if (stmt_) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &stmt_, DSQL_drop);
    }
    std::free(in_);
    std::free(out_);
}

// Needs an active transaction on the connection and a statement object that was not prepared
// before, because it allocates the handle and both descriptors anew.
void FbStatement::prepare(const QString& sql) {
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, connection_.dbHandle(), &stmt_);
    check(status);
    // Sixteen columns are a first try. When the statement has more, sqld says how many, and a
    // larger descriptor is filled by a second describe call.
    out_ = allocateDescriptor(16);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(status, connection_.trHandle(), &stmt_, 0, text.constData(), kDialect, out_);
    check(status);
    if (out_->sqld > out_->sqln) {
        const int n = out_->sqld;
        std::free(out_);
        out_ = allocateDescriptor(n);
        isc_dsql_describe(status, &stmt_, kDialect, out_);
        check(status);
    }
    in_ = allocateDescriptor(8);
    isc_dsql_describe_bind(status, &stmt_, kDialect, in_);
    check(status);
    if (in_->sqld > in_->sqln) {
        const int n = in_->sqld;
        std::free(in_);
        in_ = allocateDescriptor(n);
        isc_dsql_describe_bind(status, &stmt_, kDialect, in_);
        check(status);
    }
    // Keeps the parameters as the server described them, because bindParam overwrites type, length
    // and scale in in_.
    described_.assign(in_->sqlvar, in_->sqlvar + in_->sqld);

    const char item = isc_info_sql_stmt_type;
    char info[16];
    isc_dsql_sql_info(status, &stmt_, 1, &item, sizeof info, info);
    check(status);
    // The reply is the item code, two bytes of length and then the value, so the value starts at
    // byte 3.
    const int length = readInfoInt(info + 1, 2);
    type_ = readInfoInt(info + 3, length);

    // One buffer for the whole output row: each column's data, then its null indicator.
    int offset = 0;
    layouts_.resize(out_->sqld);
    for (int i = 0; i < out_->sqld; ++i) {
        XSQLVAR& var = out_->sqlvar[i];
        ColumnLayout& c = layouts_[i];
        // The low bit of sqltype is the nullable flag, not part of the type.
        c.sqlType = static_cast<short>(var.sqltype & ~1);
        c.subType = var.sqlsubtype;
        c.scale = var.sqlscale;
        c.length = var.sqllen;
        // Data starts at a multiple of 8 and the indicator at an even offset. A VARYING of 40
        // bytes at offset 0 takes 42 with its length prefix, has its indicator at 42 and ends at
        // 44, so the next column starts at 48.
        offset = (offset + 7) & ~7;
        c.dataOffset = offset;
        offset += var.sqllen + (c.sqlType == SQL_VARYING ? 2 : 0);
        offset = (offset + 1) & ~1;
        c.nullOffset = offset;
        offset += static_cast<int>(sizeof(short));
        // Marks each column as nullable so that the library fills in the indicator that isNullIn
        // reads.
        var.sqltype = static_cast<short>(c.sqlType | 1);
    }
    row_.assign(static_cast<size_t>(offset), 0);
    // The addresses are taken after row_ has its final size, since resizing could move the buffer
    // and leave the descriptor pointing at freed memory.
    for (int i = 0; i < out_->sqld; ++i) {
        out_->sqlvar[i].sqldata = row_.data() + layouts_[i].dataOffset;
        out_->sqlvar[i].sqlind = reinterpret_cast<short*>(row_.data() + layouts_[i].nullOffset);
    }
}

// Describes the value to the server by its own type and leaves the conversion to the column's type
// to the server. Text for a BLOB and exact numbers are the exceptions and are adapted here. The
// bytes go into `storage`, which must outlive the execute call.
void FbStatement::bindParam(XSQLVAR& var, const Value& value, std::vector<QByteArray>& storage) {
    const short described = static_cast<short>(var.sqltype & ~1);
    QByteArray data;
    auto put = [&](short type, const void* bytes, int size) {
        var.sqltype = static_cast<short>(type | 1);
        var.sqllen = static_cast<short>(size);
        data = QByteArray(static_cast<const char*>(bytes), size);
    };
    auto putText = [&](const QByteArray& bytes, int charset) {
        // A BLOB parameter takes an id, so the contents are written first, in the same
        // transaction.
        if (described == SQL_BLOB) {
            const ISC_QUAD id = writeBlob(bytes);
            put(SQL_BLOB, &id, sizeof id);
            return;
        }
        if (bytes.size() > 32765)
            throw DatabaseError(QStringLiteral("Texto longo demais para o parâmetro"));
        // A VARYING value is two bytes of length followed by the text; sqllen leaves out those two
        // bytes.
        const auto length = static_cast<unsigned short>(bytes.size());
        QByteArray varying(reinterpret_cast<const char*>(&length), 2);
        varying.append(bytes);
        var.sqltype = SQL_VARYING | 1;
        var.sqlsubtype = static_cast<short>(charset);
        var.sqllen = static_cast<short>(bytes.size());
        data = varying;
    };
    auto putExact = [&](std::int64_t digits, int decimals) {
        // Exact targets get the value at their own scale, rounded half-to-even here.
        int scale = -decimals;
        // 1.2345 for a column with 2 decimals has digits 12345 and scale -4; dividing by 100 gives
        // 123 with scale -2, that is 1.23. A target with scale 0 is left out here, so its value
        // goes with its own decimals and the server converts it.
        if (isExactNumber(described) && var.sqlscale < 0 && var.sqlscale > scale) {
            digits = divideHalfEven(digits, powerOfTen(var.sqlscale - scale));
            scale = var.sqlscale;
        } else if (isExactNumber(described) && var.sqlscale < scale) {
            // The opposite case: 5 for a column with 2 decimals becomes 500 with scale -2. The
            // limits are tested before multiplying, because a signed overflow could not be
            // detected afterwards.
            const std::int64_t factor = powerOfTen(scale - var.sqlscale);
            if (digits > INT64_MAX / factor || digits < INT64_MIN / factor)
                throw DatabaseError(QStringLiteral("Valor numérico fora do limite"));
            digits *= factor;
            scale = var.sqlscale;
        }
        put(SQL_INT64, &digits, sizeof digits);
        var.sqlscale = static_cast<short>(scale);
    };

    short indicator = 0;
    switch (value.type()) {
    case Value::Type::Null:
        // NULL keeps the described type. The buffer has two spare bytes for the length prefix of a
        // VARYING.
        indicator = -1;
        var.sqltype = static_cast<short>(described | 1);
        data = QByteArray(var.sqllen + 2, '\0');
        break;
    case Value::Type::Integer:
        putExact(value.toInt64(), 0);
        break;
    case Value::Type::Decimal:
        putExact(value.decimalDigits(), value.decimals());
        break;
    case Value::Type::Double: {
        const double d = value.toDouble();
        put(SQL_DOUBLE, &d, sizeof d);
        var.sqlscale = 0;
        break;
    }
    case Value::Type::Text: {
        // Text for an OCTETS column is labelled as raw bytes, which keeps the server from
        // converting it from UTF-8.
        const bool octets =
            (described == SQL_TEXT || described == SQL_VARYING) && var.sqlsubtype == kOctetsCharset;
        putText(value.toString().toUtf8(), octets ? kOctetsCharset : kTextCharset);
        break;
    }
    case Value::Type::Bytes:
        putText(value.toBytes(), kOctetsCharset);
        break;
    case Value::Type::Date: {
        const auto d = static_cast<ISC_DATE>(value.toDate().toJulianDay() - kDateEpoch);
        put(SQL_TYPE_DATE, &d, sizeof d);
        break;
    }
    case Value::Type::Time: {
        const auto t = static_cast<ISC_TIME>(value.toTime().msecsSinceStartOfDay() * 10);
        put(SQL_TYPE_TIME, &t, sizeof t);
        break;
    }
    case Value::Type::DateTime: {
        const QDateTime dt = value.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = static_cast<ISC_DATE>(dt.date().toJulianDay() - kDateEpoch);
        ts.timestamp_time = static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay() * 10);
        put(SQL_TIMESTAMP, &ts, sizeof ts);
        break;
    }
    case Value::Type::Boolean: {
        const char b = value.toBool() ? 1 : 0;
        put(SQL_BOOLEAN, &b, 1);
        break;
    }
    }
    // The null indicator sits right behind the data, so one buffer serves both pointers.
    data.append(reinterpret_cast<const char*>(&indicator), sizeof indicator);
    storage.push_back(data);
    // The pointers must come from the stored array: it shares its bytes with the local `data`
    // until the first non-const data() call gives it a copy of its own, and that copy survives
    // this method.
    QByteArray& kept = storage.back();
    var.sqldata = kept.data();
    var.sqlind = reinterpret_cast<short*>(kept.data() + kept.size() - sizeof indicator);
}

void FbStatement::execute(const std::vector<const Value*>& params) {
    const int count = paramCount();
    if (static_cast<int>(params.size()) != count)
        throw DatabaseError(QStringLiteral("Número de parâmetros diferente do comando"));
    // Holds the bytes the descriptor points to, so it has to live until the statement has run.
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Starts again from the server's description, since an earlier execution may have left
        // another type or scale here.
        in_->sqlvar[i] = described_[static_cast<size_t>(i)];
        bindParam(in_->sqlvar[i], *params[static_cast<size_t>(i)], storage);
    }
    ISC_STATUS_ARRAY status;
    XSQLDA* input = count > 0 ? in_ : nullptr;
    // A select opens a cursor that fetch reads. Another statement with output columns, such as one
    // with RETURNING, delivers its single row into the row buffer at once. The rest have no
    // output.
    if (isSelect()) {
        isc_dsql_execute(status, connection_.trHandle(), &stmt_, kDialect, input);
        check(status);
        cursorOpen_ = true;
    } else if (columnCount() > 0) {
        isc_dsql_execute2(status, connection_.trHandle(), &stmt_, kDialect, input, out_);
        check(status);
        outputRow_ = true;
    } else {
        isc_dsql_execute(status, connection_.trHandle(), &stmt_, kDialect, input);
        check(status);
    }
}

bool FbStatement::fetch() {
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = isc_dsql_fetch(status, &stmt_, kDialect, out_);
    // 100 is the end of the cursor, not an error, so it is tested before check.
    if (result == 100)
        return false;
    check(status);
    return true;
}

// Adds up the inserted, updated and deleted rows and leaves out the count of rows read. After the
// item code and a two-byte length, the reply is a series of counters, each with a code, a two-byte
// length and a value, closed by isc_info_end.
int FbStatement::rowsAffected() {
    const char item = isc_info_sql_records;
    char info[64];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &stmt_, 1, &item, sizeof info, info);
    check(status);
    if (info[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    const char* p = info + 3;
    while (*p != isc_info_end) {
        const char counter = *p++;
        const int length = readInfoInt(p, 2);
        p += 2;
        const int value = readInfoInt(p, length);
        p += length;
        if (counter == isc_info_req_insert_count || counter == isc_info_req_update_count ||
            counter == isc_info_req_delete_count)
            total += value;
    }
    return total;
}

// Reads the BLOB piece by piece in the current transaction, to which `id` must be visible.
QByteArray FbStatement::readBlob(const ISC_QUAD& id) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD blobId = id;
    isc_open_blob2(status, connection_.dbHandle(), connection_.trHandle(), &blob, &blobId, 0,
                   nullptr);
    check(status);
    QByteArray data;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        // isc_segment means that the segment is longer than the buffer: these bytes are valid and
        // the next call brings more. Other non-zero results end the loop, the normal end of the
        // BLOB among them.
        if (result != 0 && result != isc_segment)
            break;
        data.append(segment, length);
    }
    const bool ended = status[1] == isc_segstr_eof;
    // Closing uses a status vector of its own, so a read error is still there to be thrown after
    // the BLOB is closed.
    ISC_STATUS_ARRAY closeStatus;
    isc_close_blob(closeStatus, &blob);
    if (!ended)
        check(status);
    return data;
}

ISC_QUAD FbStatement::writeBlob(const QByteArray& data) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, connection_.dbHandle(), connection_.trHandle(), &blob, &id, 0,
                     nullptr);
    check(status);
    // A segment's length is an unsigned short, so the data goes in slices: 70000 bytes are sent as
    // 32768, 32768 and 4464. Empty data sends no slice and still yields the id of an empty BLOB.
    constexpr qsizetype kSegment = 32768;
    for (qsizetype at = 0; at < data.size(); at += kSegment) {
        const auto length = static_cast<unsigned short>(std::min(kSegment, data.size() - at));
        isc_put_segment(status, &blob, length, data.constData() + at);
        check(status);
    }
    isc_close_blob(status, &blob);
    check(status);
    return id;
}

} // namespace zudu::db
