#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace zudu::db {

// Where the database is and who opens it. `database` as Firebird takes it:
//   "/path/ZUDU.FDB"                a file opened by the embedded engine in this process
//   "host:/path/ZUDU.FDB"           a Firebird server on the default port
//   "host/3051:/path/ZUDU.FDB"      a server on another port
// The password goes to the client library only; nothing here shows, logs or keeps it elsewhere.
struct ConnectionParams {
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// The one attachment of the program. Text travels as UTF-8, transactions are read-committed.
// A statement outside a Transaction scope runs in a transaction of its own, committed at once
// (or rolled back when it fails); inside a scope every statement joins the scope's transaction.
// Not thread-safe: one GUI thread uses it, as the program does everything on that thread.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // True for a bare file path, which opens through the embedded engine (no server).
    static bool IsLocalPath(const QString& database);

    void Open(const ConnectionParams& params);
    // A new, empty database: UTF8 default character set, dialect 3. Fails when it exists.
    // Forced writes (the safe default) may be turned off for throw-away test databases.
    void Create(const ConnectionParams& params, bool forcedWrites = true);
    void Close();
    // Removes the database file (tests and failed creations); the connection ends closed.
    void Drop();
    bool Connected() const { return db_ != 0; }
    const QString& Database() const { return params_.database; }

    // Runs SQL as given, without named parameters: DDL, EXECUTE BLOCK, SET GENERATOR...
    void ExecuteDirect(const QString& sql);

    bool InTransaction() const { return tr_ != 0; }

    // The primary-key columns of a table, in key order, read from the metadata (cached).
    QStringList PrimaryKey(const QString& table);

    // Told true before a statement runs and false after it: the frame shows the hour-glass.
    void SetBusyHandler(std::function<void(bool)> handler) { busy_ = std::move(handler); }
    void NotifyBusy(bool busy) const {
        if (busy_)
            busy_(busy);
    }

    // Handles for the data layer's own statements (Query, Transaction); callers need none.
    unsigned int* dbHandle() { return &db_; }
    unsigned int* trHandle() { return &tr_; }
    // Runs `work` in the scope's transaction, or in one of its own committed at the end.
    template <typename F> auto RunInTransaction(F&& work);

private:
    friend class Transaction;
    void attach(const ConnectionParams& params, bool create);
    void startTransaction();
    void commit();
    void rollback() noexcept;
    void release(bool drop);

    ConnectionParams params_;
    unsigned int db_ = 0;
    unsigned int tr_ = 0;
    int scopeDepth_ = 0;
    bool rollbackOnly_ = false;
    bool forcedWrites_ = true;
    QHash<QString, QStringList> primaryKeys_;
    std::function<void(bool)> busy_;
};

// RAII scope: every statement on the connection between construction and the end of the scope
// runs in one read-committed transaction. Leaving the scope normally commits it; leaving it
// through an exception rolls everything back. Scopes nest: an inner scope joins the outer one,
// and an inner scope left through an exception makes the outer commit fail (rolled back) too.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction() noexcept(false);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ends the scope early; afterwards the destructor does nothing.
    void Commit();
    void Rollback();

private:
    Connection& connection_;
    int uncaught_;
    bool done_ = false;
};

template <typename F> auto Connection::RunInTransaction(F&& work) {
    struct Busy {
        const Connection& c;
        explicit Busy(const Connection& connection) : c(connection) { c.NotifyBusy(true); }
        ~Busy() { c.NotifyBusy(false); }
    } busy(*this);
    Transaction scope(*this);
    return work();
}

} // namespace zudu::db
