/*
 * Manages the Firebird attachment through the C API and the transaction scopes that run on it.
 * attach builds the parameter block, opens or creates the database and remembers its parameters;
 * release undoes this. Transaction objects share scopeDepth_ and rollbackOnly_ on the connection:
 * the outermost scope starts and ends the real transaction, while inner ones just count.
 */
#include "platform/db/Connection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <mutex>
#include <unistd.h>

namespace zudu::db {
namespace {

// Collects a version byte followed by items made of a tag, one length byte and the value, so a
// value can have at most 255 bytes.
class ParameterBlock {
public:
    explicit ParameterBlock(char version) { bytes_.append(version); }
    void add(char tag) { bytes_.append(tag); }
    void add(char tag, const QByteArray& text) {
        bytes_.append(tag);
        bytes_.append(static_cast<char>(text.size()));
        bytes_.append(text);
    }
    // Writes four bytes, lowest first: 8192 becomes 00 20 00 00 in hexadecimal.
    void addInt(char tag, int value) {
        bytes_.append(tag);
        bytes_.append(char(4));
        for (int i = 0; i < 4; ++i)
            bytes_.append(static_cast<char>((value >> (8 * i)) & 0xff));
    }
    const char* data() const { return bytes_.constData(); }
    short size() const { return static_cast<short>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// Travels as a single byte in the transaction block, so it has to stay small.
constexpr int kLockTimeoutSeconds = 30;

} // namespace

// attach calls this before it opens a database, and the body runs once per process. A
// FIREBIRD_LOCK that is already set is respected.
void prepareClientEnvironment() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The engine's lock files default to /tmp/firebird, which the first user to run it
        // owns (mode 0770): every other user would then fail to open any database. Each user
        // gets a folder of his own; processes of the same user share it, as they must when they
        // open the same file.
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
            const QString dir =
                QDir::temp().filePath(QStringLiteral("zudu-firebird-%1").arg(::getuid()));
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
        }
    });
}

// Close throws when detaching fails, and an exception that left a destructor would end the
// program.
Connection::~Connection() {
    try {
        Close();
    } catch (const DatabaseError&) {
    }
}

// "host:/path" has a colon and no leading slash, so it is remote; "/data/a:b.fdb" and "zudu.fdb"
// are local.
bool Connection::IsLocalPath(const QString& database) {
    const qsizetype colon = database.indexOf(u':');
    return colon < 0 || database.startsWith(u'/');
}

void Connection::Open(const ConnectionParams& params) {
    attach(params, false);
}

void Connection::Create(const ConnectionParams& params, bool forcedWrites) {
    forcedWrites_ = forcedWrites;
    attach(params, true);
}

void Connection::attach(const ConnectionParams& params, bool create) {
    Close();
    prepareClientEnvironment();
    const bool local = IsLocalPath(params.database);
    // A local path is made absolute here; a remote one goes unchanged, as it has a meaning on the
    // server's disk, not on this one.
    const QByteArray path = local ? QFile::encodeName(QFileInfo(params.database).absoluteFilePath())
                                  : params.database.toUtf8();
    ParameterBlock dpb(isc_dpb_version1);
    dpb.add(isc_dpb_user_name, params.user.toUtf8());
    if (!params.password.isEmpty())
        dpb.add(isc_dpb_password, params.password.toUtf8());
    dpb.add(isc_dpb_lc_ctype, "UTF8");
    // A bare path never goes to a server, and host:path never loads the engine here.
    dpb.add(isc_dpb_config, local ? "Providers=Engine12" : "Providers=Remote");
    ISC_STATUS_ARRAY status;
    if (create) {
        dpb.add(isc_dpb_set_db_charset, "UTF8");
        dpb.addInt(isc_dpb_sql_dialect, 3);
        dpb.addInt(isc_dpb_page_size, 8192);
        dpb.addInt(isc_dpb_force_write, forcedWrites_ ? 1 : 0);
        isc_create_database(status, static_cast<short>(path.size()), path.constData(), &db_,
                            dpb.size(), dpb.data(), 0);
    } else {
        isc_attach_database(status, static_cast<short>(path.size()), path.constData(), &db_,
                            dpb.size(), dpb.data());
    }
    // A vector starting with 1 and a non-zero code is an error. The handle is cleared first so
    // that Connected() is false when the exception arrives.
    if (status[0] == 1 && status[1] != 0) {
        db_ = 0;
        throwStatus(status);
    }
    // Reached on success only. The cached keys may belong to the database that was open before.
    params_ = params;
    primaryKeys_.clear();
}

void Connection::Close() {
    release(false);
}

void Connection::Drop() {
    release(true);
}

// Rolls back what is pending, then detaches from the database or drops it.
void Connection::release(bool drop) {
    if (!db_)
        return;
    // Comes first because a database cannot be detached while a transaction is active on it.
    rollback();
    // Tells Transaction objects that are still alive that their transaction is gone: their Commit
    // and Rollback then do nothing.
    scopeDepth_ = 0;
    ISC_STATUS_ARRAY status;
    if (drop)
        isc_drop_database(status, &db_);
    else
        isc_detach_database(status, &db_);
    // Cleared before check can throw, so a failed detach is not tried again by the destructor.
    db_ = 0;
    check(status);
}

void Connection::ExecuteDirect(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    RunInTransaction([&] {
        ISC_STATUS_ARRAY status;
        isc_dsql_execute_immediate(status, &db_, &tr_, 0, text.constData(), 3, nullptr);
        check(status);
    });
}

// The name is looked up in upper case, as Firebird stores unquoted names. A table without a key
// gives an empty list, which is cached too; the cache lasts until the next attach.
QStringList Connection::PrimaryKey(const QString& table) {
    const QString name = table.toUpper();
    if (const auto it = primaryKeys_.constFind(name); it != primaryKeys_.constEnd())
        return *it;
    Query q(*this);
    q.SetSQL("select S.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS C "
             "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
             "where C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and C.RDB$RELATION_NAME = :TABELA "
             "order by S.RDB$FIELD_POSITION");
    q.SetParam("TABELA", name);
    q.Open();
    QStringList columns;
    for (q.First(); !q.Eof(); q.Next())
        columns << q.FieldByName("RDB$FIELD_NAME").AsString().trimmed();
    primaryKeys_.insert(name, columns);
    return columns;
}

void Connection::startTransaction() {
    if (!db_)
        throw DatabaseError(QStringLiteral("Banco de dados não conectado"));
    // A conflicting lock is waited for up to kLockTimeoutSeconds, then the statement fails. The 1
    // is the byte length of that timeout value.
    const char tpb[] = {isc_tpb_version3,
                        isc_tpb_write,
                        isc_tpb_read_committed,
                        isc_tpb_rec_version,
                        isc_tpb_wait,
                        isc_tpb_lock_timeout,
                        1,
                        kLockTimeoutSeconds};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb);
    check(status);
}

// A failed commit leaves the transaction active, so it is rolled back before the error is thrown.
void Connection::commit() {
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &tr_);
    if (status[0] == 1 && status[1] != 0) {
        const DatabaseError error = statusError(status);
        rollback();
        throw error;
    }
}

void Connection::rollback() noexcept {
    if (!tr_)
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &tr_);
    tr_ = 0;
}

// The depth goes up after startTransaction, so a failed start leaves it at 0. The number of
// exceptions in flight is kept for the destructor to compare with.
Transaction::Transaction(Connection& connection)
    : connection_(connection), uncaught_(std::uncaught_exceptions()) {
    if (connection_.scopeDepth_ == 0) {
        connection_.startTransaction();
        connection_.rollbackOnly_ = false;
    }
    ++connection_.scopeDepth_;
}

Transaction::~Transaction() noexcept(false) {
    if (done_)
        return;
    // Comparing counts, not testing for any exception, lets a scope opened by clean-up code during
    // unwinding still commit.
    if (std::uncaught_exceptions() > uncaught_)
        Rollback();
    else
        Commit();
}

void Transaction::Commit() {
    if (done_)
        return;
    // Set before the steps that can throw, so the destructor does not end the scope a second time.
    done_ = true;
    if (connection_.scopeDepth_ == 0) // the connection was closed meanwhile
        return;
    if (--connection_.scopeDepth_ > 0)
        return;
    // An inner scope was rolled back, so the work as a whole is undone and the caller is told by
    // an exception.
    if (connection_.rollbackOnly_) {
        connection_.rollback();
        throw DatabaseError(QStringLiteral("Transação desfeita: uma operação interna falhou"));
    }
    connection_.commit();
}

void Transaction::Rollback() {
    if (done_)
        return;
    done_ = true;
    if (connection_.scopeDepth_ == 0)
        return;
    // An inner scope cannot undo its own part alone; it marks the shared transaction, and the
    // outermost Commit then rolls back and throws.
    if (--connection_.scopeDepth_ > 0) {
        connection_.rollbackOnly_ = true;
        return;
    }
    connection_.rollback();
}

} // namespace zudu::db
