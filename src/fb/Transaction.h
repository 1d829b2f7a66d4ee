#pragma once
// A Firebird transaction on one connection. An active transaction is rolled back when
// the object is destroyed.

#include <ibase.h>

namespace fb {

class Connection;

class Transaction {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit Transaction(Connection &connection, Access access = Access::ReadWrite);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Read committed (record version), waiting on lock conflicts up to the lock timeout.
    void start();
    void commit();
    void commitRetaining();
    void rollback();
    bool active() const { return handle_ != 0; }

    void setAccess(Access access) { access_ = access; }
    Access access() const { return access_; }
    // When on, each statement run in this transaction starts it if needed and commits it
    // when done (rolls back on error). The connection's default transaction uses this.
    void setAutoCommit(bool on) { autoCommit_ = on; }
    bool autoCommit() const { return autoCommit_; }
    // Seconds to wait for a conflicting lock before the statement fails.
    void setLockTimeout(int seconds) { lockTimeout_ = seconds; }

    // No statement has run in it since it started: after losing the connection such a
    // transaction can start again on the new attachment without losing anything.
    bool untouched() const { return statements_ == 0; }
    void noteStatement() { ++statements_; }

    Connection &connection() { return connection_; }
    isc_tr_handle *handle() { return &handle_; }

    // Rolls back without throwing; used when the connection is going away.
    void abandon() noexcept;

private:
    Connection &connection_;
    Access access_;
    bool autoCommit_ = false;
    int lockTimeout_ = 30;
    int statements_ = 0;
    isc_tr_handle handle_ = 0;
};

} // namespace fb
