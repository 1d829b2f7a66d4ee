// Event requests over isc_que_events: the client thread's callback copies, the owner's thread
// counts, reports and arms again.

#include "fb/EventListener.h"

#include "fb/Connection.h"
#include "fb/Error.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <vector>

namespace fb {

// What the client library's thread shares with this object. It outlives the listener while a
// request may still call back (see ~EventListener).
struct EventListener::State {
    std::mutex mutex;
    QPointer<EventListener> owner;        // cleared when the listener goes away
    std::vector<ISC_UCHAR> updated;       // the counts the last callback brought
    bool pending = false;                 // a callback arrived and was not delivered yet
    bool ended = false;                   // the last callback carried no counts (request ended)
    // Buffers of isc_event_block and the request, touched only on the owner's thread.
    ISC_UCHAR *eventBuffer = nullptr;
    ISC_UCHAR *resultBuffer = nullptr;
    short length = 0;
    ISC_LONG id = 0;
    bool waiting = false;                 // a request is armed
    quint64 generation = 0;               // the attachment it is armed on
    bool first = true;                    // the first callback of a request only sets the base
};

void EventListener::onEvent(void *argument, ISC_USHORT length, const ISC_UCHAR *updated)
{
    auto *state = static_cast<State *>(argument);
    std::lock_guard lock(state->mutex);
    if (updated && length > 0)
        state->updated.assign(updated, updated + length);
    else
        state->ended = true;
    state->pending = true;
    if (EventListener *owner = state->owner.data())
        QMetaObject::invokeMethod(owner, [owner] { owner->deliver(); }, Qt::QueuedConnection);
}

EventListener::EventListener(Connection &connection, QObject *parent)
    : QObject(parent), connection_(connection), state_(std::make_shared<State>())
{
    state_->owner = this;
    observerId_ = connection_.addAttachObserver([this] {
        // Inside the attach: arm from the event loop, not in the middle of a statement's retry.
        QMetaObject::invokeMethod(this, [this] {
            if (names_.isEmpty() || armed())
                return;
            try {
                arm();
                emit rearmed();
            } catch (const Error &) {
                emit interrupted();
            }
        }, Qt::QueuedConnection);
    });
}

EventListener::~EventListener()
{
    connection_.removeAttachObserver(observerId_);
    {
        std::lock_guard lock(state_->mutex);
        state_->owner = nullptr;
    }
    const bool wasWaiting = state_->waiting;
    // The cancel may let queued calls through while it waits: with no names, a pending
    // re-arm of this listener does nothing.
    names_.clear();
    cancel();
    releaseBuffers(); // the callback never touches these
    // A callback already running on the client's thread may still touch the state after the
    // cancel returns; the state of a request that was armed is therefore kept for the life of
    // the process (a few bytes per listener destroyed while listening).
    if (wasWaiting) {
        static std::mutex keptMutex;
        static std::vector<std::shared_ptr<State>> kept;
        std::lock_guard lock(keptMutex);
        kept.push_back(state_);
    }
}

void EventListener::listen(const QStringList &names)
{
    if (names.isEmpty() || names.size() > kMaxNames)
        throw Error(QStringLiteral("An event request names 1 to %1 events, not %2").arg(kMaxNames).arg(names.size()));
    cancel();
    releaseBuffers();
    names_ = names;
    if (connection_.isAttached())
        arm();
}

void EventListener::stop()
{
    cancel();
    releaseBuffers();
    names_.clear();
}

bool EventListener::armed() const
{
    return state_->waiting && state_->generation == connection_.generation() && connection_.isAttached();
}

void EventListener::releaseBuffers() noexcept
{
    State &s = *state_;
    if (s.eventBuffer)
        connection_.api().free(reinterpret_cast<ISC_SCHAR *>(s.eventBuffer));
    if (s.resultBuffer)
        connection_.api().free(reinterpret_cast<ISC_SCHAR *>(s.resultBuffer));
    s.eventBuffer = s.resultBuffer = nullptr;
    s.length = 0;
}

void EventListener::arm()
{
    State &s = *state_;
    const ClientApi &api = connection_.api();
    if (s.waiting && s.generation != connection_.generation())
        s.waiting = false; // that request died with its attachment
    // Counts of an earlier attachment mean nothing on this one: fresh buffers behave as the
    // first request did (its first callback comes at once and only sets the base).
    if (s.eventBuffer && s.generation != connection_.generation())
        releaseBuffers();
    if (!s.eventBuffer) {
        std::vector<QByteArray> encoded;
        for (const QString &name : names_)
            encoded.push_back(name.toUtf8());
        const char *n[kMaxNames] = {};
        for (size_t i = 0; i < encoded.size(); ++i)
            n[i] = encoded[i].constData();
        // Variadic: the library reads as many names as the count says.
        s.length = static_cast<short>(api.event_block(&s.eventBuffer, &s.resultBuffer,
                                                      static_cast<ISC_USHORT>(encoded.size()), n[0], n[1], n[2],
                                                      n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11],
                                                      n[12], n[13], n[14]));
        if (!s.eventBuffer || s.length <= 0)
            throw Error(QStringLiteral("isc_event_block failed"));
        s.first = true;
    }
    {
        std::lock_guard lock(s.mutex);
        s.pending = false;
        s.ended = false;
    }
    s.id = 0;
    // Waits for the server (it may first open the events channel): run as the owner says.
    try {
        connection_.serverCall([&] {
            ISC_STATUS_ARRAY status;
            api.que_events(status, connection_.handle(), &s.id, s.length, s.eventBuffer, onEvent, &s);
            check(api, status, "isc_que_events");
        });
    } catch (const CallDeferred &) {
        armLater();
        return;
    }
    s.waiting = true;
    s.generation = connection_.generation();
}

void EventListener::armLater()
{
    // The result buffer keeps the last counts: the request armed later is told at once of
    // events posted meanwhile.
    QTimer::singleShot(kArmLaterMs, this, [this] {
        if (names_.isEmpty() || armed())
            return;
        try {
            arm();
        } catch (const Error &) {
            emit interrupted();
        }
    });
}

void EventListener::cancel() noexcept
{
    State &s = *state_;
    const bool live = s.waiting && s.generation == connection_.generation() && connection_.isAttached();
    // Marked first: a delivery that the wait below lets through finds nothing to do.
    s.waiting = false;
    {
        std::lock_guard lock(s.mutex);
        s.pending = false;
    }
    if (!live)
        return;
    ISC_LONG id = s.id;
    try {
        connection_.serverCall([&] {
            ISC_STATUS_ARRAY status;
            connection_.api().cancel_events(status, connection_.handle(), &id);
        });
    } catch (...) {
        // A server that does not answer: the request is abandoned with its attachment, which
        // the owner's time limit closed; its state outlives this object (see the destructor).
    }
}

void EventListener::deliver()
{
    State &s = *state_;
    bool ended;
    {
        std::lock_guard lock(s.mutex);
        if (!s.pending)
            return;
        s.pending = false;
        ended = s.ended;
        if (!ended && s.resultBuffer)
            std::copy(s.updated.begin(), s.updated.begin() + std::min<size_t>(s.updated.size(), s.length),
                      s.resultBuffer);
    }
    if (!s.waiting)
        return; // cancelled meanwhile
    if (ended || s.generation != connection_.generation()) {
        s.waiting = false;
        emit interrupted();
        return;
    }
    s.waiting = false;
    ISC_ULONG counts[ISC_STATUS_LENGTH] = {};
    connection_.api().event_counts(counts, s.length, s.eventBuffer, s.resultBuffer);
    const bool base = s.first;
    s.first = false;
    try {
        arm();
    } catch (const Error &) {
        emit interrupted();
    }
    if (base)
        return; // the first callback reports the counts so far, not new events
    for (int i = 0; i < names_.size(); ++i)
        if (counts[i] > 0)
            emit posted(names_[i], static_cast<int>(counts[i]));
}

} // namespace fb
