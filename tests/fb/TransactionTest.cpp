/*
 * Runs work in explicit, default and shared read transactions on one attachment and looks at the
 * outcome from another. The tests take a transaction through start, commit, commitRetaining,
 * rollback and destruction, and read the EVENTOS count from the second attachment at each step.
 * Reads there name no transaction, so they also show when the shared read-only one is used.
 * Statements that write without a transaction of their own are followed to see that they commit
 * and leave nothing open.
 */
#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/Value.h"
#include "support/DatabaseTest.h"

using namespace fb;
using testing_support::DatabaseTest;

namespace {

// The parameters are kept beside the two connections so that a test can detach one and attach it
// again to the same database.
class TransactionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        params = fresh(db::DatabaseKind::Club);
        writer.attach(params);
        reader.attach(params);
    }

    // The connection is taken from the transaction, so the statement and its transaction cannot
    // belong to different attachments.
    static void exec(Transaction &t, const QString &sql)
    {
        Statement st(t.connection(), t);
        st.prepare(sql);
        st.execute();
    }

    int countSeenByReader() { return lookFromReader().second; }

    // One plain read: the id of the transaction it ran in and the EVENTOS rows it saw.
    std::pair<qint64, int> lookFromReader()
    {
        // No transaction is named, which makes this a plain read in the connection's shared
        // read-only transaction.
        Statement st(reader);
        st.prepare(QStringLiteral("select current_transaction, (select count(*) from EVENTOS) from rdb$database"));
        const ResultSet rs = st.execute();
        // The braces evaluate from left to right, so at(0) throws on an empty result before the
        // unchecked index is used.
        return {rs.rows.at(0)[0].toInt64(), rs.rows[0][1].toInt()};
    }

    ConnectionParams params;
    Connection writer;
    Connection reader;
};

TEST_P(TransactionTest, ReadCommittedSeesOnlyCommittedWork)
{
    Transaction t(writer);
    EXPECT_FALSE(t.active());
    t.start();
    EXPECT_TRUE(t.active());
    exec(t, QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (1, 'Quadras')"));
    EXPECT_EQ(countSeenByReader(), 0);
    // Makes the first row visible to others and keeps the transaction open, so the next insert
    // needs no new start.
    t.commitRetaining();
    EXPECT_TRUE(t.active());
    EXPECT_EQ(countSeenByReader(), 1);
    exec(t, QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (2, 'Areia')"));
    // Undoes just what came after commitRetaining: row 2 goes and row 1 stays.
    t.rollback();
    EXPECT_FALSE(t.active());
    EXPECT_EQ(countSeenByReader(), 1);
    // The same object can be started again after it ended. Rows 1 and 3 are then the two that the
    // reader counts.
    t.start();
    exec(t, QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (3, 'Ginásio')"));
    t.commit();
    EXPECT_FALSE(t.active());
    EXPECT_EQ(countSeenByReader(), 2);
}

TEST_P(TransactionTest, UnfinishedTransactionIsRolledBackWhenDestroyed)
{
    {
        Transaction t(writer);
        t.start();
        // The block ends without a commit, so the destructor has to undo this insert before the
        // count is taken outside.
        exec(t, QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
    }
    EXPECT_EQ(countSeenByReader(), 0);
}

TEST_P(TransactionTest, ReadOnlyTransactionRefusesWrites)
{
    Transaction t(writer, Transaction::Access::ReadOnly);
    t.start();
    try {
        exec(t, QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
        FAIL() << "a read-only transaction wrote";
    } catch (const Error &e) {
        // The code is checked, and not just that something was thrown, because a wrong table name
        // would throw as well.
        EXPECT_EQ(e.iscCode(), isc_read_only_trans) << e.message().toStdString();
    }
    EXPECT_THROW(t.start(), Error); // still active: starting twice is a mistake
}

TEST_P(TransactionTest, DefaultTransactionCommitsEachStatement)
{
    exec(writer.defaultTransaction(), QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
    // The transaction is started for the statement and closed with it, so nothing stays open
    // between calls.
    EXPECT_FALSE(writer.defaultTransaction().active());
    EXPECT_EQ(countSeenByReader(), 1);
    // CODIGO 1 exists already, so this insert fails. The default transaction must also be closed
    // after an error, or the next statement would find it active.
    EXPECT_THROW(exec(writer.defaultTransaction(), QStringLiteral("insert into EVENTOS (CODIGO) values (1)")), Error);
    EXPECT_FALSE(writer.defaultTransaction().active());
}

TEST_P(TransactionTest, PlainReadsShareOneReadOnlyTransactionThatSeesNewCommits)
{
    // Keeps the id of the read transaction. Later reads are compared with it, so a read that
    // quietly opened another would be noticed even when its count is right.
    const auto [reading, none] = lookFromReader();
    EXPECT_EQ(none, 0);

    Transaction t(writer);
    t.start();
    exec(t, QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
    EXPECT_EQ(lookFromReader(), std::make_pair(reading, 0)); // not committed yet
    t.commit();
    // The same transaction now counts 1 where it counted 0 before, which read committed isolation
    // allows and a snapshot would not.
    EXPECT_EQ(lookFromReader(), std::make_pair(reading, 1)); // committed after the reads began

    Statement write(writer); // a write without a transaction commits on its own
    write.prepare(QStringLiteral("insert into EVENTOS (CODIGO) values (2)"));
    write.execute();
    EXPECT_FALSE(writer.defaultTransaction().active());
    EXPECT_EQ(lookFromReader(), std::make_pair(reading, 2));

    Statement kind(reader);
    kind.prepare(QStringLiteral("select mon$read_only, mon$isolation_mode from mon$transactions where mon$transaction_id = ?"));
    // The reader looks up its own transaction in the monitoring tables, so the server confirms
    // what the connection asked for.
    kind.setParameter(0, Value(reading));
    const ResultSet rs = kind.execute();
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toInt(), 1);
    EXPECT_EQ(rs.rows[0][1].toInt(), 2); // read committed, record version

    // Detaching ends it; the next attachment reads in a transaction of its own.
    reader.detach();
    reader.attach(params);
    // The old id ended with the attachment, so seeing it again would mean that state was kept
    // across the detach.
    EXPECT_NE(lookFromReader().first, reading);
}

TEST_P(TransactionTest, SelectsThatChangeStateStillWork)
{
    const qint64 reading = lookFromReader().first;
    // Generators are outside transactions: GEN_ID works in the read-only one.
    Statement next(reader);
    next.prepare(QStringLiteral("select gen_id(gen_cadastrados, 1), current_transaction from rdb$database"));
    const ResultSet a = next.execute();
    // Each execution advances the generator, so the second value is one higher. A repeated value
    // would mean that the statement was not really run again.
    const ResultSet b = next.execute();
    EXPECT_EQ(b.rows.at(0)[0].toInt64(), a.rows.at(0)[0].toInt64() + 1);
    EXPECT_EQ(b.rows[0][1].toInt64(), reading);
    Statement current(writer);
    // A step of 0 reads the generator without moving it. The other attachment already sees the
    // reader's value although the reader committed nothing.
    current.prepare(QStringLiteral("select gen_id(gen_cadastrados, 0) from rdb$database"));
    EXPECT_EQ(current.execute().rows.at(0)[0].toInt64(), b.rows[0][0].toInt64());

    // A selectable procedure that inserts is refused by the read-only transaction and runs in
    // a read-write one, once, committed.
    writer.executeImmediate(writer.defaultTransaction(), QStringLiteral(
        "create procedure insere_evento returns (n integer) as begin"
        " insert into EVENTOS (CODIGO) values (77); n = 1; suspend; end"));
    Statement proc(reader);
    proc.prepare(QStringLiteral("select n from insere_evento"));
    // From outside it looks like a plain select, so it goes to the read-only transaction first.
    // The insert inside appears only when the server refuses it.
    EXPECT_EQ(proc.kind(), Statement::Kind::Select);
    ASSERT_EQ(proc.execute().rows.size(), 1u);
    EXPECT_FALSE(reader.defaultTransaction().active());
    Statement count(writer);
    count.prepare(QStringLiteral("select count(*) from EVENTOS where CODIGO = 77"));
    // Exactly 1: the refused attempt left no row, and the second was committed, since another
    // attachment sees it.
    EXPECT_EQ(count.execute().rows.at(0)[0].toInt(), 1);
}

TEST_P(TransactionTest, CommitErrorsAreReported)
{
    Transaction t(writer);
    // The transaction was never started, so there is nothing to commit and both forms of commit
    // must say so.
    EXPECT_THROW(t.commit(), Error);
    EXPECT_THROW(t.commitRetaining(), Error);
    // Rollback is tolerant, so clean-up code can call it without asking first whether the
    // transaction is active.
    EXPECT_NO_THROW(t.rollback()); // nothing to roll back is not an error
}

INSTANTIATE_FOR_BACKENDS(TransactionTest);

} // namespace
