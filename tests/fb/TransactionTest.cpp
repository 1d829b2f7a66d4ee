#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "support/DatabaseTest.h"

using namespace fb;
using testing_support::DatabaseTest;

namespace {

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

    static void exec(Transaction &t, const QString &sql)
    {
        Statement st(t.connection(), t);
        st.prepare(sql);
        st.execute();
    }

    int countSeenByReader()
    {
        Statement st(reader, reader.defaultTransaction());
        st.prepare(QStringLiteral("select count(*) from EVENTOS"));
        return st.execute().rows[0][0].toInt();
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
    t.commitRetaining();
    EXPECT_TRUE(t.active());
    EXPECT_EQ(countSeenByReader(), 1);
    exec(t, QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO) values (2, 'Areia')"));
    t.rollback();
    EXPECT_FALSE(t.active());
    EXPECT_EQ(countSeenByReader(), 1);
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
        EXPECT_EQ(e.iscCode(), isc_read_only_trans) << e.message().toStdString();
    }
    EXPECT_THROW(t.start(), Error); // still active: starting twice is a mistake
}

TEST_P(TransactionTest, DefaultTransactionCommitsEachStatement)
{
    exec(writer.defaultTransaction(), QStringLiteral("insert into EVENTOS (CODIGO) values (1)"));
    EXPECT_FALSE(writer.defaultTransaction().active());
    EXPECT_EQ(countSeenByReader(), 1);
    EXPECT_THROW(exec(writer.defaultTransaction(), QStringLiteral("insert into EVENTOS (CODIGO) values (1)")), Error);
    EXPECT_FALSE(writer.defaultTransaction().active());
}

TEST_P(TransactionTest, CommitErrorsAreReported)
{
    Transaction t(writer);
    EXPECT_THROW(t.commit(), Error);
    EXPECT_THROW(t.commitRetaining(), Error);
    EXPECT_NO_THROW(t.rollback()); // nothing to roll back is not an error
}

INSTANTIATE_FOR_BACKENDS(TransactionTest);

} // namespace
