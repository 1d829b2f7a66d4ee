#pragma once
// Errors of the Firebird access layer.

#include <ibase.h>

#include <QString>
#include <stdexcept>
#include <vector>

namespace fb {

struct ClientApi;

class Error : public std::runtime_error {
public:
    // An error of this layer itself (library loading, conversion, misuse).
    explicit Error(const QString &message);
    // An error reported by the client library in a status vector.
    Error(const QString &call, const QString &message, long iscCode, long sqlCode,
          const QString &sqlState, std::vector<long> codes);

    const QString &message() const { return message_; }
    const QString &call() const { return call_; }
    long iscCode() const { return iscCode_; }
    long sqlCode() const { return sqlCode_; }
    const QString &sqlState() const { return sqlState_; }
    // Every error code of the status vector, in order.
    const std::vector<long> &codes() const { return codes_; }
    bool hasCode(long code) const;
    // For an error of a prepare: the start of the statement text (at most kSqlShown
    // characters); empty otherwise. what() shows it after the message.
    const QString &sql() const { return sql_; }
    void setSql(const QString &sql);
    static constexpr qsizetype kSqlShown = 200;
    // True when the error means that the connection to the database is gone
    // (network failure, server or database shut down).
    bool isConnectionLost() const;
    // Another transaction's change stood in the way: an update conflict, a deadlock, a lock
    // conflict, a lock wait that timed out, or a row deleted by the transaction this one
    // waited for. Running the work again may succeed.
    bool isConflict() const;

private:
    QString message_;
    QString call_;
    long iscCode_ = 0;
    long sqlCode_ = 0;
    QString sqlState_;
    std::vector<long> codes_;
    QString sql_;
};

// A value that cannot be converted to what the database or the caller needs.
class ConversionError : public Error {
public:
    using Error::Error;
};

// True when the status vector holds an error.
inline bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] > 0; }

// Throws fb::Error built from the status vector when it holds an error.
void check(const ClientApi &api, const ISC_STATUS *status, const char *call);

} // namespace fb
