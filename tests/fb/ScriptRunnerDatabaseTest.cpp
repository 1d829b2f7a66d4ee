// Scripts run as one unit of work on real databases.

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "support/DatabaseTest.h"

using namespace fb;
using testing_support::DatabaseTest;

namespace {

// Two attachments to one database: scripts run on the first, and the second looks at the result. A
// count read through the first could include work that is still open, while the second sees
// committed rows alone, so the checks speak of what a script really left behind.
class ScriptRunnerDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function only. Without this
        // test the code would go on and attach to a database that was not provided.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection.attach(fresh(db::DatabaseKind::Club));
        // The default transaction commits each statement, so the table is visible to the checker
        // before a script starts.
        connection.executeImmediate(connection.defaultTransaction(), QStringLiteral("create table linhas (n integer)"));
        checker.attach(connection.params());
    }

    QVariant one(const QString &sql)
    {
        // Each question gets a new statement in the default transaction, so it sees whatever was
        // committed up to that moment.
        Statement st(checker, checker.defaultTransaction());
        st.prepare(sql);
        const ResultSet rs = st.execute();
        // No row gives an invalid QVariant, and a row gives a valid one even when its text is
        // empty. The relation lookup depends on that difference.
        return rs.rows.empty() ? QVariant() : QVariant(rs.rows[0][0].toString());
    }
    int rows() { return one(QStringLiteral("select count(*) from linhas")).toInt(); }
    bool exists(const char *relation)
    {
        // Firebird stores unquoted names in upper case, so callers pass "CRIADA" for a table
        // created as criada.
        return one(QStringLiteral("select 1 from rdb$relations where rdb$relation_name = '%1'").arg(QLatin1String(relation))).isValid();
    }

    Connection connection;
    Connection checker;
};

TEST_P(ScriptRunnerDatabaseTest, LaterStatementsUseWhatEarlierOnesCreate)
{
    // Each statement is prepared only when its turn comes: the generator and the procedure
    // do not exist when the script starts.
    ScriptRunner runner;
    // The new generator starts at 0, so gen_id(g_linhas, 10) yields 10. With the procedure's 2 and
    // 3 that makes three rows whose sum is 15.
    runner.setScript(QStringLiteral(
        "create generator g_linhas;\n"
        "SET TERM ^ ;\n"
        "create procedure p_linha (n integer) as begin insert into linhas values (:n); end^\n"
        "SET TERM ; ^\n"
        "insert into linhas values (gen_id(g_linhas, 10));\n"
        "execute procedure p_linha 2;\n"
        "COMMIT;\n"
        "execute procedure p_linha 3;\n"));
    ASSERT_TRUE(runner.validateAll()) << runner.validationError().toStdString();
    runner.executeAll(connection);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(one(QStringLiteral("select sum(n) from linhas")).toInt(), 15);
    // No statement may stay outside the count once the run has ended well, including the one after
    // the script's own COMMIT.
    EXPECT_EQ(runner.committedCount(), runner.statements().size());
}

TEST_P(ScriptRunnerDatabaseTest, AFailureLeavesNothingOfTheScript)
{
    struct Case { const char *nome; const char *script; const char *statementNamed; };
    // In each case the first insert is valid and runs, so finding no rows afterwards shows that it
    // was undone and not that it never happened.
    const Case cases[] = {
        {"third statement fails", "insert into linhas values (1); create table criada (a integer); insert into nada values (1);",
         "insert into nada"},
        // Firebird lets DML use a new table only once the transaction that created it commits.
        {"insert into a table the script creates", "insert into linhas values (1); create table criada (a integer); insert into criada values (1);",
         "insert into criada"},
        {"an explicit commit does not split the unit", "insert into linhas values (1); commit; insert into linhas values ('x');",
         "values ('x')"},
    };
    // The cases share one table without clearing it, so each relies on the one before having left
    // it empty.
    for (const Case &c : cases) {
        ScriptRunner runner;
        runner.setScript(QString::fromLatin1(c.script));
        ASSERT_TRUE(runner.validateAll()) << c.nome;
        try {
            runner.executeAll(connection);
            ADD_FAILURE() << c.nome << ": ran";
        } catch (const Error &e) {
            // The message has to name the statement that failed, since a script gives the reader
            // no other hint of where it stopped.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.statementNamed))) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(rows(), 0) << c.nome;
        // The table created halfway is undone along with the rows, as Firebird keeps DDL inside
        // the transaction.
        EXPECT_FALSE(exists("CRIADA")) << c.nome;
        EXPECT_EQ(runner.committedCount(), 0) << c.nome;
    }
}

TEST_P(ScriptRunnerDatabaseTest, IntermediateCommitsEveryNCommands)
{
    // n statements inserting 1..n, the last one failing; commits after every 3 commands.
    struct Case { int statements; int committedRows; };
    // With 3 statements the failure comes before the first commit, so 0 rows stay. With 4, the
    // first three are committed. With 8, commits follow the 3rd and the 6th, and the 7th is lost
    // with the failing 8th, leaving 6.
    const Case cases[] = {{3, 0}, {4, 3}, {7, 6}, {8, 6}};
    for (const Case &c : cases) {
        // Rows committed by the previous case survive its failure, so they have to go before the
        // next count.
        connection.executeImmediate(connection.defaultTransaction(), QStringLiteral("delete from linhas"));
        QString script;
        // Stops one short of the total, because the failing statement added after the loop is the
        // last of the n.
        for (int i = 1; i < c.statements; ++i)
            script += QStringLiteral("insert into linhas values (%1);\n").arg(i);
        script += QStringLiteral("insert into linhas values ('x');\n");
        ScriptRunner runner;
        runner.setCommitEvery(3);
        runner.setScript(script);
        EXPECT_THROW(runner.executeAll(connection), Error) << c.statements;
        EXPECT_EQ(rows(), c.committedRows) << c.statements;
        // Every good statement inserts one row, so the committed statements and the committed rows
        // are the same number.
        EXPECT_EQ(runner.committedCount(), c.committedRows) << c.statements;
        // Run again, the failing statement still fails and nothing is done twice.
        EXPECT_THROW(runner.executeAll(connection), Error) << c.statements;
        // For n = 8, starting again from the top would leave 12 rows. Staying at 6 shows that the
        // second run went on after the statements already committed.
        EXPECT_EQ(rows(), c.committedRows) << c.statements;
    }
}

TEST_P(ScriptRunnerDatabaseTest, AnUnsoundScriptRunsNothing)
{
    ScriptRunner runner;
    // The first insert is sound by itself, and the open quote is in the second. A runner that
    // checked each statement only on its turn would already have run the first.
    runner.setScript(QStringLiteral("insert into linhas values (1);\ninsert into linhas values ('2);"));
    EXPECT_FALSE(runner.validateAll());
    EXPECT_THROW(runner.executeAll(connection), Error);
    EXPECT_EQ(rows(), 0);
}

} // namespace

// A TEST_P body runs only for the parameters an instantiation supplies, so without this line none
// of the tests above would run.
INSTANTIATE_FOR_BACKENDS(ScriptRunnerDatabaseTest);
