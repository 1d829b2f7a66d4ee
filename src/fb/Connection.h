#pragma once
// One attachment to a Firebird database, embedded ("/path/file.fdb") or over TCP
// ("server:/path/file.fdb").

#include "fb/ClientLibrary.h"
#include "fb/TextCodec.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fb {

class Error;
class Transaction;

struct ConnectionParams {
    QString database; // "path" (embedded) or "server:path" / "server/port:path"
    QString user;
    QString password;
    QString role;
    QString charset = QStringLiteral("ISO8859_1");
    // Seconds an attach to a server waits for it to answer (0: the client library's default).
    int connectTimeoutSeconds = 0;
    // The providers this attach may use, as the client's "Providers" setting ("Engine12": the
    // embedded engine alone, never a server); empty: the client's configuration.
    QString providers;
};

class Connection {
public:
    explicit Connection(std::shared_ptr<ClientLibrary> library = ClientLibrary::loadDefault());
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void attach(const ConnectionParams &params);
    void detach();
    bool isAttached() const { return handle_ != 0; }
    // From another thread: closes the client side of the attachment, so that a call blocked
    // waiting for a server that no longer answers returns with a lost-connection error.
    void abortPendingCall();
    // True when the attachment goes through a server named in the database string
    // ("server:path", "server/port:path"), not the embedded engine.
    bool isRemote() const;

    // Creates a new database file and leaves this connection attached to it.
    void createDatabase(const ConnectionParams &params, int pageSize = 8192);
    // Drops the attached database (the file is deleted) and detaches.
    void dropDatabase();

    // Runs one statement that needs no parameters and returns no rows, in `transaction`.
    void executeImmediate(Transaction &transaction, const QString &sql);

    // The transaction of writes that have none of their own: read-write, read committed,
    // started and committed around each statement (auto-commit).
    Transaction &defaultTransaction();

    // The transaction of reads that have none of their own: read-only, read committed
    // (record version), started here when not active and kept until the connection detaches.
    // Reads therefore start and commit nothing, and still see what other transactions have
    // committed. Firebird starts such a transaction pre-committed, so keeping it open holds
    // back no garbage collection. Monitoring tables (MON$) are a snapshot per transaction:
    // read them in a transaction of their own.
    Transaction &readTransaction();

    // Connection recovery. When a statement that may safely run again (a read, or the first
    // statement of its transaction) finds the attachment lost, the statement asks recover():
    // the handler decides (true: attach again and repeat; false: give up). On retry the dead
    // attachment is dropped, every transaction of the connection is forgotten, and the
    // connection attaches again with its last parameters; an attach that fails because the
    // server is still unreachable asks the handler again after `pause`. Giving up leaves the
    // connection detached. Without a handler nothing is recovered.
    using LostHandler = std::function<bool(Connection &connection, const Error &error)>;
    void setLostHandler(LostHandler handler) { lostHandler_ = std::move(handler); }
    void setRecoveryPause(std::chrono::milliseconds pause) { recoveryPause_ = pause; }
    // True when the connection is attached again and the statement should be repeated.
    bool recover(const Error &lost);
    // Called after every successful attach (the first one and every reattachment).
    void setAfterAttach(std::function<void()> callback) { afterAttach_ = std::move(callback); }
    // Further observers of every successful attach, after the one above (event listeners arm
    // their requests again on a new attachment). Returns an id for removeAttachObserver.
    int addAttachObserver(std::function<void()> observer);
    void removeAttachObserver(int id);
    // How a call that waits on the server outside a statement (an event request armed or
    // cancelled) is run: the owner may run it where the window keeps painting and bound it.
    // Unset: in place. It rethrows what the call throws.
    using ServerCall = std::function<void(const std::function<void()> &call)>;
    void setServerCall(ServerCall runner) { serverCall_ = std::move(runner); }
    void serverCall(const std::function<void()> &call);
    // Seconds the next attach may wait for the server to answer, asked at each attach (a
    // reattachment gets what is left of its operation's time); over the parameters' value.
    void setConnectTimeout(std::function<int()> seconds) { connectTimeout_ = std::move(seconds); }
    // Attached before, so its parameters can attach it again.
    bool wasAttached() const { return generation_ > 0; }
    // Attaches again with the last parameters when a recovery gave up or the attachment was
    // closed; nothing when attached.
    void ensureAttached();

    const ConnectionParams &params() const { return params_; }
    Charset charset() const { return charset_; }
    const ClientApi &api() const { return library_->api(); }
    const std::shared_ptr<ClientLibrary> &library() const { return library_; }
    isc_db_handle *handle() { return &handle_; }
    // Changes on every attach: statements prepared on an earlier attachment are void.
    quint64 generation() const { return generation_; }
    // Statements prepared on this connection so far (what benchmarks and tests count).
    quint64 preparedStatements() const { return prepared_; }
    void countPrepare() { ++prepared_; }
    // Statements executed on this connection so far, each a round trip to a server.
    quint64 executedStatements() const { return executed_; }
    void countExecute() { ++executed_; }

    // Transactions register themselves, so that losing the attachment forgets them all.
    void registerTransaction(Transaction *transaction) { transactions_.push_back(transaction); }
    void unregisterTransaction(Transaction *transaction);

private:
    // Drops a dead attachment without asking the server anything.
    void dropAttachment() noexcept;
    void attachOrCreate(const ConnectionParams &params, bool create, int pageSize);
    // Forgets the transactions of this attachment (rolled back quietly: nothing is pending in
    // them but a read, or a write the attachment loses anyway).
    void endTransactions() noexcept;

    std::shared_ptr<ClientLibrary> library_;
    ConnectionParams params_;
    Charset charset_ = Charset::Latin1;
    isc_db_handle handle_ = 0;
    quint64 generation_ = 0;
    quint64 prepared_ = 0;
    quint64 executed_ = 0;
    // Before the transactions it owns: they unregister themselves when destroyed.
    std::vector<Transaction *> transactions_;
    std::unique_ptr<Transaction> defaultTransaction_;
    std::unique_ptr<Transaction> readTransaction_;
    LostHandler lostHandler_;
    std::function<void()> afterAttach_;
    std::vector<std::pair<int, std::function<void()>>> attachObservers_;
    int nextObserverId_ = 0;
    std::chrono::milliseconds recoveryPause_{500};
    ServerCall serverCall_;
    std::function<int()> connectTimeout_;
};

} // namespace fb
