#pragma once
// Database events (POST_EVENT) delivered to the GUI thread as a Qt signal.

#include <ibase.h>

#include <QObject>
#include <QStringList>

#include <memory>

namespace fb {

class Connection;

// Thrown by a connection's server-call runner (Connection::setServerCall) that will not run an
// event request's call now (the window is already waiting for the server): the listener arms
// its request again once the event loop is free, instead of giving up on it.
struct CallDeferred {};

// Listens for up to kMaxNames named events on one connection. The client library calls back
// on a thread of its own; that callback only copies the counts and raises a flag, and a queued
// call brings the delivery to the thread this object lives in, where the request is armed
// again. A new attachment of the connection (a reconnection) arms the request again on it.
class EventListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxNames = 15;
    // How soon a deferred request is armed once the event loop is free.
    static constexpr int kArmLaterMs = 10;

    explicit EventListener(Connection &connection, QObject *parent = nullptr);
    ~EventListener() override;

    // Replaces the names listened for and arms the request when the connection is attached.
    // Throws fb::Error when the names are too many or the request cannot be armed.
    void listen(const QStringList &names);
    // Cancels the request; nothing more is delivered until listen() again.
    void stop();
    const QStringList &names() const { return names_; }
    // A request is waiting on the current attachment.
    bool armed() const;

signals:
    // `name` was posted `count` times (in committed transactions) since the last delivery.
    void posted(const QString &name, int count);
    // The request ended without an event: the attachment was lost or closed. Events posted
    // from now until the connection attaches again are not seen.
    void interrupted();
    // The request was armed again on a new attachment; events in between may have been missed.
    void rearmed();

private:
    struct State;
    // The client library's callback (runs on its thread).
    static void onEvent(void *argument, ISC_USHORT length, const ISC_UCHAR *updated);
    void arm();
    // Arms from a timer, which runs only once the event loop is free again.
    void armLater();
    void cancel() noexcept;
    void deliver();
    void releaseBuffers() noexcept;

    Connection &connection_;
    QStringList names_;
    std::shared_ptr<State> state_;
    int observerId_ = 0;
};

} // namespace fb
