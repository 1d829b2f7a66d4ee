/*
 * Keeps one database attachment and the state that must follow it: its transactions, parameters,
 * character set and generation number. Every attach, including the one after a database is created
 * and the one made by recover(), passes through attachOrCreate(), which records the new state and
 * then tells the callbacks. Every way of ending an attachment first abandons the transactions,
 * because they belong to the handle about to go. A zero handle_ means detached, and the other
 * methods decide by it whether to attach, detach or do nothing.
 */
#include "fb/Connection.h"

#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <thread>

namespace fb {

namespace {

// Appends one parameter as a tag byte, a length byte and the value, so "SYSDBA" is stored as its
// tag, 6 and the six letters. The single length byte is why more than 255 bytes are refused; the
// check comes first, leaving the buffer untouched when it throws.
void addItem(QByteArray &dpb, char tag, const QByteArray &value)
{
    if (value.size() > 255)
        throw Error(QStringLiteral("Connection parameter too long"));
    dpb.append(tag);
    dpb.append(static_cast<char>(value.size()));
    dpb.append(value);
}

} // namespace

Connection::Connection(std::shared_ptr<ClientLibrary> library) : library_(std::move(library)) {}

Connection::~Connection()
{
    // Transactions go first, while the attachment they run on still exists. The result of the
    // detach is ignored, since a destructor has nobody to report it to.
    endTransactions();
    if (handle_) {
        ISC_STATUS_ARRAY status;
        api().detach_database(status, &handle_);
    }
}

void Connection::attach(const ConnectionParams &params)
{
    attachOrCreate(params, false, 0);
}

void Connection::createDatabase(const ConnectionParams &params, int pageSize)
{
    attachOrCreate(params, true, pageSize);
}

void Connection::attachOrCreate(const ConnectionParams &params, bool create, int pageSize)
{
    // The attach call needs a zero handle, so an earlier attachment is ended first.
    if (handle_)
        detach();
    const Charset charset = charsetFromName(params.charset);

    if (create) {
        // CREATE DATABASE runs without an attachment; the statement text carries the
        // credentials, so they are quoted as SQL literals.
        auto quoted = [](const QString &s) {
            // Doubling the quotes keeps a value inside its literal: it's becomes 'it''s'.
            QString q = s;
            q.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + q + QLatin1Char('\'');
        };
        QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET %5")
                          .arg(quoted(params.database), quoted(params.user), quoted(params.password))
                          .arg(pageSize)
                          .arg(params.charset.isEmpty() ? QStringLiteral("NONE") : params.charset);
        const QByteArray text = encodeText(sql, Charset::Utf8);
        ISC_STATUS_ARRAY status;
        isc_tr_handle noTransaction = 0;
        // Length 0 tells the client that the text ends at its zero byte, which QByteArray
        // supplies. The call fills handle_ with an attachment to the new database.
        api().dsql_execute_immediate(status, &handle_, &noTransaction, 0, text.constData(), SQL_DIALECT_V6, nullptr);
        check(api(), status, "isc_dsql_execute_immediate(CREATE DATABASE)");
        // Re-attach with the requested connection character set and role.
        ISC_STATUS_ARRAY detachStatus;
        api().detach_database(detachStatus, &handle_);
        handle_ = 0;
    }

    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    addItem(dpb, isc_dpb_user_name, params.user.toUtf8());
    if (!params.password.isEmpty())
        addItem(dpb, isc_dpb_password, params.password.toUtf8());
    if (!params.role.isEmpty())
        addItem(dpb, isc_dpb_sql_role_name, params.role.toUtf8());
    if (!params.charset.isEmpty())
        addItem(dpb, isc_dpb_lc_ctype, params.charset.toLatin1());
    if (!params.providers.isEmpty())
        addItem(dpb, isc_dpb_config, QByteArrayLiteral("Providers=") + params.providers.toLatin1());
    // A callback that is set replaces the parameter's value even when it returns 0; in that case
    // no timeout is sent.
    const int timeout = connectTimeout_ ? connectTimeout_() : params.connectTimeoutSeconds;
    if (timeout > 0) {
        const qint32 seconds = timeout;
        addItem(dpb, isc_dpb_connect_timeout, QByteArray(reinterpret_cast<const char *>(&seconds), 4));
    }

    const QByteArray path = params.database.toUtf8();
    // The call takes the length as a short: a longer string would wrap to a wrong (or
    // negative) length. No server or file system has paths anywhere near this long.
    if (path.size() > 32767)
        throw Error(QStringLiteral("Database string too long (%1 bytes)").arg(path.size()));
    ISC_STATUS_ARRAY status;
    api().attach_database(status, static_cast<short>(path.size()), path.constData(), &handle_,
                          static_cast<short>(dpb.size()), dpb.constData());
    if (failed(status))
        handle_ = 0;
    check(api(), status, "isc_attach_database");
    // Reached only after a successful attach, so a failed one leaves the last working parameters
    // for recover() and ensureAttached(). The generation rises before the callbacks run, so they
    // already see the new attachment's number.
    params_ = params;
    charset_ = charset;
    ++generation_;
    if (afterAttach_)
        afterAttach_();
    // A copy: an observer may remove itself.
    const auto observers = attachObservers_;
    for (const auto &observer : observers)
        observer.second();
}

int Connection::addAttachObserver(std::function<void()> observer)
{
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a later
    // observer.
    attachObservers_.emplace_back(++nextObserverId_, std::move(observer));
    return nextObserverId_;
}

void Connection::removeAttachObserver(int id)
{
    attachObservers_.erase(std::remove_if(attachObservers_.begin(), attachObservers_.end(),
                                          [id](const auto &o) { return o.first == id; }),
                           attachObservers_.end());
}

void Connection::unregisterTransaction(Transaction *transaction)
{
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), transaction), transactions_.end());
}

// Unlike detach(), ignores whatever the detach call reports, so recover() can use it on an
// attachment that is already broken.
void Connection::dropAttachment() noexcept
{
    endTransactions();
    if (!handle_)
        return;
    ISC_STATUS_ARRAY status;
    api().detach_database(status, &handle_);
    handle_ = 0;
}

// Alternates between asking the handler and attaching until one of them settles it. A
// lost-connection error from the attach goes back to the handler after the pause; another kind of
// error, such as a refused login, leaves through the throw.
bool Connection::recover(const Error &lost)
{
    if (!lostHandler_)
        return false;
    // Holds a copy of the latest failure, because `error` still points to it after the catch block
    // has ended.
    std::optional<Error> last;
    const Error *error = &lost;
    for (;;) {
        if (!lostHandler_(*this, *error)) {
            dropAttachment();
            return false;
        }
        // Zeroes handle_, so that attach() does not go through detach(), which may throw.
        dropAttachment();
        try {
            attach(params_);
            return true;
        } catch (const Error &e) {
            if (!e.isConnectionLost())
                throw;
            last = e;
            error = &*last;
        }
        std::this_thread::sleep_for(recoveryPause_);
    }
}

bool Connection::isRemote() const
{
    // "C:\..." is a drive, not a server.
    return params_.database.indexOf(QLatin1Char(':')) > 1;
}

void Connection::abortPendingCall()
{
    // The call gets a copy of the handle, so handle_ itself is not changed from this thread while
    // another is using it.
    isc_db_handle handle = handle_;
    if (!handle)
        return;
    ISC_STATUS_ARRAY status;
    api().cancel_operation(status, &handle, fb_cancel_abort);
}

void Connection::serverCall(const std::function<void()> &call)
{
    if (serverCall_)
        serverCall_(call);
    else
        call();
}

void Connection::ensureAttached()
{
    // A connection that was never attached has no parameters to use, so it is left as it is.
    if (!handle_ && wasAttached())
        attach(params_);
}

void Connection::endTransactions() noexcept
{
    for (Transaction *transaction : transactions_)
        transaction->abandon();
    if (defaultTransaction_)
        defaultTransaction_->abandon();
    if (readTransaction_)
        readTransaction_->abandon();
}

void Connection::detach()
{
    endTransactions();
    if (!handle_)
        return;
    ISC_STATUS_ARRAY status;
    api().detach_database(status, &handle_);
    // A detach that fails because the connection is already gone still leaves us detached.
    const bool lost = failed(status);
    // Cleared before the error is examined, so the connection counts as detached even when another
    // kind of error is thrown below.
    handle_ = 0;
    if (lost) {
        try {
            check(api(), status, "isc_detach_database");
        } catch (const Error &e) {
            if (!e.isConnectionLost())
                throw;
        }
    }
}

void Connection::dropDatabase()
{
    endTransactions();
    ISC_STATUS_ARRAY status;
    api().drop_database(status, &handle_);
    // Throws before handle_ is cleared, so a refused drop keeps the handle, though the
    // transactions have been abandoned by then.
    check(api(), status, "isc_drop_database");
    handle_ = 0;
}

void Connection::executeImmediate(Transaction &transaction, const QString &sql)
{
    const QByteArray text = encodeText(sql, charset_);
    // Remembers whether this call starts the transaction, which decides who cleans up after a
    // failure. A transaction started here without auto-commit stays open on success, for the
    // caller to end.
    const bool autoStart = !transaction.active();
    if (autoStart)
        transaction.start();
    ISC_STATUS_ARRAY status;
    api().dsql_execute_immediate(status, &handle_, transaction.handle(), static_cast<unsigned short>(text.size()),
                                 text.constData(), SQL_DIALECT_V6, nullptr);
    if (failed(status)) {
        // A transaction the caller had already started, without auto-commit, is kept with its
        // earlier work. Abandoning comes before check(), which throws.
        if (autoStart || transaction.autoCommit())
            transaction.abandon();
        check(api(), status, "isc_dsql_execute_immediate");
    }
    transaction.noteStatement();
    if (transaction.autoCommit())
        transaction.commit();
}

Transaction &Connection::defaultTransaction()
{
    // Created on first use and returned without being started; executeImmediate() starts it when
    // needed.
    if (!defaultTransaction_) {
        defaultTransaction_ = std::make_unique<Transaction>(*this, Transaction::Access::ReadWrite);
        defaultTransaction_->setAutoCommit(true);
    }
    return *defaultTransaction_;
}

Transaction &Connection::readTransaction()
{
    if (!readTransaction_)
        readTransaction_ = std::make_unique<Transaction>(*this, Transaction::Access::ReadOnly);
    // The object outlives the attachment and is started again when found inactive, so references
    // handed out earlier stay valid across a reattachment.
    if (!readTransaction_->active())
        readTransaction_->start();
    return *readTransaction_;
}

} // namespace fb
