#pragma once
// A prepared DSQL statement with its parameters.

#include "fb/ResultSet.h"
#include "fb/Sqlda.h"
#include "fb/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace fb {

class Connection;
class Error;
class Transaction;

class Statement {
public:
    enum class Kind { Select, Insert, Update, Delete, Ddl, ExecProcedure, SelectForUpdate, SetGenerator, Other };

    // Without a transaction of its own, a statement reads in the connection's read
    // transaction and writes in its auto-commit transaction (see execute()).
    explicit Statement(Connection &connection);
    // Bound to `transaction`: prepared and executed in it.
    Statement(Connection &connection, Transaction &transaction);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares `sql`; every parameter starts as NULL. Preparing runs in the bound transaction
    // when it is active (so it sees what that transaction created), otherwise in the
    // connection's read transaction: a statement handle is not tied to the transaction it was
    // prepared in. Its errors carry the start of `sql`.
    void prepare(const QString &sql);
    // Prepared, on the connection's current attachment.
    bool isPrepared() const;
    const QString &sql() const { return sql_; }
    Kind kind() const { return kind_; }
    // True when executing the statement yields rows (SELECT, selectable procedures,
    // RETURNING and EXECUTE PROCEDURE with output).
    bool returnsRows() const { return !columns_.empty(); }
    const std::vector<Column> &columns() const { return columns_; }

    int parameterCount() const { return static_cast<int>(parameterNames_.size()); }
    // The name of each parameter position ("" for a "?" marker).
    const QStringList &parameterNames() const { return parameterNames_; }
    void setParameter(int index, const Value &value);
    // Sets every position that carries this name (ignoring case); throws when none does.
    void setParameter(const QString &name, const Value &value);
    void clearParameters();

    // Running a statement that finds the connection lost asks the connection to recover
    // (Connection::recover) when running it again loses nothing: a read, or a statement whose
    // transaction has had no statement yet (it starts again on the new attachment). A
    // statement of a transaction that already holds work is never repeated: that work went
    // with the attachment, and the error reaches the caller. The same holds for prepare.
    //
    // Runs the statement and fetches every row it returns: in the bound transaction; without
    // one, a SELECT in the connection's read transaction and anything else in its auto-commit
    // transaction. A SELECT that turns out to write (a selectable procedure that inserts, say)
    // is refused by the read-only transaction and then runs in the auto-commit one.
    ResultSet execute();
    // Runs the statement in `transaction`, started when needed. In an auto-commit transaction
    // the transaction is committed afterwards (rolled back on error).
    ResultSet execute(Transaction &transaction);
    // Rows inserted, updated or deleted by the last execution. In a transaction of the
    // caller's the server is asked only when this is called (a round trip most writes do
    // not need); in an auto-commit one, before its commit.
    long rowsAffected() const;

    // While set, a SELECT hands its rows one by one to the sink as they are fetched instead
    // of keeping them in its result (which then has none), so that a large result never sits
    // in memory whole. A run repeated after a reconnection hands its rows again from the first.
    using RowSink = std::function<void(std::vector<Value> &&row)>;
    void setRowSink(RowSink sink) { rowSink_ = std::move(sink); }

private:
    ResultSet executeRouted();
    ResultSet executeOnce(Transaction &transaction);
    // Whether a loss of the connection in `transaction` may be recovered by running again.
    static bool repeatable(const Transaction &transaction);
    // Recovers the connection after `error`; false when it is not a loss or recovery gave up.
    bool recovered(const Error &error);
    // Prepares the same text again on the new attachment, keeping the parameter values.
    void prepareAgain();
    void prepareText(const QString &sql);
    void release() noexcept;
    void describeOutput();
    void describeInput();
    void bindParameters(Transaction &transaction);
    std::vector<Value> readRow(Transaction &transaction);
    void readRowsAffected() const;

    Connection &connection_;
    Transaction *transaction_ = nullptr; // the bound transaction, if any
    isc_stmt_handle handle_ = 0;
    quint64 generation_ = 0;
    QString sql_;
    Kind kind_ = Kind::Other;
    Sqlda out_;
    Sqlda in_;
    std::vector<Column> columns_;
    QStringList parameterNames_;
    std::vector<Value> parameters_;
    mutable long rowsAffected_ = 0;
    // False while the last execution's count has not been asked of the server.
    mutable bool rowsAffectedKnown_ = true;
    RowSink rowSink_;
};

} // namespace fb
