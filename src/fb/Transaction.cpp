/*
 * Wraps one server transaction, which is active exactly while handle_ is nonzero. It can be
 * started again after it ends, and its connection must outlive it, since construction registers it
 * there and destruction rolls back and unregisters.
 */
#include "fb/Transaction.h"

#include "fb/Connection.h"
#include "fb/Error.h"

#include <QByteArray>

namespace fb {

namespace {
// Transaction existence block, as isc_start_multiple expects it.
struct TransactionExistenceBlock {
    isc_db_handle *database;
    int tpbLength;
    const char *tpb;
};
} // namespace

Transaction::Transaction(Connection &connection, Access access) : connection_(connection), access_(access)
{
    connection_.registerTransaction(this);
}

Transaction::~Transaction()
{
    abandon();
    connection_.unregisterTransaction(this);
}

void Transaction::start()
{
    if (handle_)
        throw Error(QStringLiteral("The transaction is already active"));
    if (!connection_.isAttached())
        throw Error(QStringLiteral("The connection is not attached"));
    QByteArray tpb;
    tpb.append(static_cast<char>(isc_tpb_version3));
    tpb.append(static_cast<char>(access_ == Access::ReadOnly ? isc_tpb_read : isc_tpb_write));
    tpb.append(static_cast<char>(isc_tpb_read_committed));
    tpb.append(static_cast<char>(isc_tpb_rec_version));
    tpb.append(static_cast<char>(isc_tpb_wait));
    tpb.append(static_cast<char>(isc_tpb_lock_timeout));
    // The timeout item is followed by its length, 4, and then by the four bytes of the value.
    tpb.append(static_cast<char>(4));
    const qint32 timeout = lockTimeout_;
    tpb.append(reinterpret_cast<const char *>(&timeout), 4);

    TransactionExistenceBlock teb{connection_.handle(), static_cast<int>(tpb.size()), tpb.constData()};
    ISC_STATUS_ARRAY status;
    connection_.api().start_multiple(status, &handle_, 1, &teb);
    // Reset before check throws, so a failed start leaves the transaction inactive.
    if (failed(status))
        handle_ = 0;
    check(connection_.api(), status, "isc_start_multiple");
    statements_ = 0;
}

void Transaction::commit()
{
    if (!handle_)
        throw Error(QStringLiteral("Commit without an active transaction"));
    ISC_STATUS_ARRAY status;
    connection_.api().commit_transaction(status, &handle_);
    // Throws before the handle is cleared, so a failed commit can still be rolled back.
    check(connection_.api(), status, "isc_commit_transaction");
    handle_ = 0;
}

void Transaction::commitRetaining()
{
    if (!handle_)
        throw Error(QStringLiteral("Commit without an active transaction"));
    ISC_STATUS_ARRAY status;
    connection_.api().commit_retaining(status, &handle_);
    // The handle is kept on success too: the transaction goes on after its work is committed.
    check(connection_.api(), status, "isc_commit_retaining");
}

void Transaction::rollback()
{
    if (!handle_)
        return;
    ISC_STATUS_ARRAY status;
    connection_.api().rollback_transaction(status, &handle_);
    if (failed(status)) {
        // The handle is useless after a failed rollback (typically a lost connection).
        handle_ = 0;
        check(connection_.api(), status, "isc_rollback_transaction");
    }
    handle_ = 0;
}

// Rollback for destructors and error handlers: the status is ignored, so it cannot hide an error
// already on its way.
void Transaction::abandon() noexcept
{
    if (!handle_)
        return;
    ISC_STATUS_ARRAY status;
    connection_.api().rollback_transaction(status, &handle_);
    handle_ = 0;
}

} // namespace fb
