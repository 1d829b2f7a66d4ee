/*
 * Checks event delivery with two attachments to one scratch database: one holds the listener, the
 * other posts. The listener's signals feed counters in the fixture, and each case pumps the Qt
 * event loop until the counters show what it waits for. A case listens, settles so that the first
 * callback is absorbed, and only then posts. The later cases replace or kill the listening
 * attachment and expect the request to follow it.
 */
#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/EventListener.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "support/DatabaseTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QThread>

using namespace fb;
using testing_support::DatabaseTest;

namespace {

class EventListenerTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so without
        // this check the fixture would go on to attach.
        if (IsSkipped() || HasFatalFailure())
            return;
        params = fresh(db::DatabaseKind::Club);
        listening.attach(params);
        poster.attach(params);
        listener = std::make_unique<EventListener>(listening);
        // Counts are added up, so the totals hold whether two commits arrive in one callback or in
        // two.
        QObject::connect(listener.get(), &EventListener::posted,
                         [this](const QString &name, int count) { received[name] += count; });
        QObject::connect(listener.get(), &EventListener::interrupted, [this] { ++interruptions; });
        QObject::connect(listener.get(), &EventListener::rearmed, [this] { ++rearms; });
    }

    // The counters are declared after the listener and so are destroyed before it. Ending the
    // listener here keeps its signals from reaching members that are already gone.
    void TearDown() override { listener.reset(); }

    // Posts `names` in one transaction, committed or rolled back.
    void post(const QStringList &names, bool commit = true)
    {
        Transaction t(poster);
        t.start();
        for (const QString &name : names) {
            Statement st(poster, t);
            st.prepare(QStringLiteral("execute block as begin post_event '%1'; end").arg(name));
            st.execute();
        }
        // The server delivers posted events at commit and discards them at rollback.
        commit ? t.commit() : t.rollback();
    }

    // Runs the event loop until `done` holds; the deadline only ends a test that already failed.
    template <typename Pred>
    bool pumpUntil(Pred done, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        // Asked once more after the loop, so a result that came in the last turn before the
        // deadline still counts.
        return done();
    }

    // Lets the first callback of a fresh request (the base counts) arrive and be absorbed.
    void settle() { pumpUntil([] { return false; }, 300); }

    ConnectionParams params;
    Connection listening;
    Connection poster;
    std::unique_ptr<EventListener> listener;
    QMap<QString, int> received;
    int interruptions = 0;
    int rearms = 0;
};

TEST_P(EventListenerTest, DeliversCommittedEventsOfItsNamesAndArmsAgainAfterEach)
{
    listener->listen({QStringLiteral("FILA_1"), QStringLiteral("FILA_2")});
    ASSERT_TRUE(listener->armed());
    settle();
    EXPECT_TRUE(received.isEmpty()) << "the base counts of a new request are no events";

    // The two posts that must not arrive go first. Once FILA_2 is in, they have had their chance,
    // and the settle after it leaves 300 ms for stragglers.
    post({QStringLiteral("FILA_1")}, false);
    post({QStringLiteral("FILA_9")});
    post({QStringLiteral("FILA_2")});
    ASSERT_TRUE(pumpUntil([&] { return received.contains(QStringLiteral("FILA_2")); }));
    settle();
    EXPECT_EQ(received.value(QStringLiteral("FILA_1")), 0) << "rolled back";
    EXPECT_FALSE(received.contains(QStringLiteral("FILA_9"))) << "not listened for";

    // Each delivery arms the request again: later commits keep arriving.
    for (int i = 1; i <= 3; ++i) {
        post({QStringLiteral("FILA_1")});
        // Waiting before the next post keeps the commits apart: the second can only be counted by
        // a request armed after the first delivery.
        ASSERT_TRUE(pumpUntil([&] { return received.value(QStringLiteral("FILA_1")) >= i; })) << "commit " << i;
    }
    EXPECT_TRUE(listener->armed());
    EXPECT_EQ(interruptions, 0);
}

TEST_P(EventListenerTest, StopsOnRequestAndRefusesBadNameLists)
{
    listener->listen({QStringLiteral("FILA_1")});
    settle();
    listener->stop();
    EXPECT_FALSE(listener->armed());
    post({QStringLiteral("FILA_1")});
    settle();
    EXPECT_TRUE(received.isEmpty());

    EXPECT_THROW(listener->listen({}), Error);
    QStringList many;
    // The bound is inclusive, which makes one name more than the limit.
    for (int i = 0; i <= EventListener::kMaxNames; ++i)
        many << QStringLiteral("E%1").arg(i);
    EXPECT_THROW(listener->listen(many), Error);
}

TEST_P(EventListenerTest, ArmsAgainOnANewAttachment)
{
    listener->listen({QStringLiteral("FILA_1")});
    settle();
    listening.detach();
    listening.attach(params);
    ASSERT_TRUE(pumpUntil([&] { return rearms == 1; }));
    EXPECT_TRUE(listener->armed());
    // The new request has base counts of its own; a post made before they are absorbed could be
    // taken for part of them.
    settle();
    post({QStringLiteral("FILA_1")});
    ASSERT_TRUE(pumpUntil([&] { return received.value(QStringLiteral("FILA_1")) == 1; }));
}

TEST_P(EventListenerTest, SurvivesAnAttachmentKilledUnderIt)
{
    listener->listen({QStringLiteral("FILA_1")});
    settle();
    qint64 id = 0;
    {
        // The scope closes this statement before its attachment is killed.
        Statement st(listening);
        st.prepare(QStringLiteral("select current_connection from rdb$database"));
        id = st.execute().rows.at(0)[0].toInt64();
    }
    {
        Transaction t(poster);
        t.start();
        Statement st(poster, t);
        // Deleting a row of this monitoring table makes the server end that attachment, here the
        // listener's.
        st.prepare(QStringLiteral("delete from mon$attachments where mon$attachment_id = %1").arg(id));
        st.execute();
        t.commit();
    }
    // The next read finds the attachment gone and attaches again; the request follows it.
    listening.setLostHandler([](Connection &, const Error &) { return true; });
    listening.setRecoveryPause(std::chrono::milliseconds(50));
    Statement st(listening);
    st.prepare(QStringLiteral("select 1 from rdb$database"));
    // No exception is expected: the read itself has to succeed although its attachment was killed.
    st.execute();
    ASSERT_TRUE(pumpUntil([&] { return rearms == 1; }));
    settle();
    post({QStringLiteral("FILA_1")});
    ASSERT_TRUE(pumpUntil([&] { return received.value(QStringLiteral("FILA_1")) == 1; }));
}

INSTANTIATE_FOR_BACKENDS(EventListenerTest);

} // namespace
