#pragma once
// A prepared DSQL statement with its parameters.

#include "fb/ResultSet.h"
#include "fb/Sqlda.h"
#include "fb/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace fb {

class Connection;
class Transaction;

class Statement {
public:
    enum class Kind { Select, Insert, Update, Delete, Ddl, ExecProcedure, SelectForUpdate, SetGenerator, Other };

    Statement(Connection &connection, Transaction &transaction);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares `sql`; every parameter starts as NULL. Its errors carry the start of `sql`.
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

    // Runs the statement and fetches every row it returns. In an auto-commit transaction
    // the transaction is started when needed and committed afterwards (rolled back on error).
    ResultSet execute();
    // Rows inserted, updated or deleted by the last execution.
    long rowsAffected() const { return rowsAffected_; }

private:
    void prepareText(const QString &sql);
    void release() noexcept;
    void describeOutput();
    void describeInput();
    void bindParameters();
    std::vector<Value> readRow();
    void readRowsAffected();

    Connection &connection_;
    Transaction &transaction_;
    isc_stmt_handle handle_ = 0;
    quint64 generation_ = 0;
    QString sql_;
    Kind kind_ = Kind::Other;
    Sqlda out_;
    Sqlda in_;
    std::vector<Column> columns_;
    QStringList parameterNames_;
    std::vector<Value> parameters_;
    long rowsAffected_ = 0;
};

} // namespace fb
