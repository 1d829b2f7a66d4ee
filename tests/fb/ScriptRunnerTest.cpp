/*
 * Checks how script text is cut into statements and how broken text is detected, on strings alone
 * and without a database. One test compares the exact pieces splitScript returns. The other sends
 * each script through checkScript and then through ScriptRunner's setScript and validateAll, so
 * the free function and the class must reach the same verdict.
 */
#include "fb/ScriptRunner.h"

#include <gtest/gtest.h>

using namespace fb;

TEST(ScriptRunner, SplitsOnTheCurrentTerminator)
{
    const QString script = QString::fromUtf8(
        "-- cabeçalho; com ponto e vírgula\n"
        "create table t (a varchar(10)); /* ; */\n"
        "insert into t values ('a;b');\n"
        "SET TERM ^ ;\n"
        "create procedure p returns (x integer) as begin x = 1; suspend; end^\n"
        "SET TERM ; ^\n"
        "insert into t values ('fim')");
    const QStringList statements = splitScript(script);
    // Seven lines give four statements: the SET TERM lines change the terminator and are not
    // returned themselves.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("create table t (a varchar(10))"));
    // A block comment ahead of a statement stays with it, while the line comment that opened the
    // script was dropped from the first.
    EXPECT_EQ(statements[1], QStringLiteral("/* ; */\ninsert into t values ('a;b')"));
    // While ^ is the terminator, the semicolons of the body are plain text, and the closing ^ is
    // cut off.
    EXPECT_EQ(statements[2], QStringLiteral("create procedure p returns (x integer) as begin x = 1; suspend; end"));
    // The last statement counts although no terminator follows it.
    EXPECT_EQ(statements[3], QStringLiteral("insert into t values ('fim')"));
}

TEST(ScriptRunner, CheckFindsWhatTheSplitAloneCanTell)
{
    struct Case { const char *nome; const char *script; int statements; bool sound; };
    // An open literal swallows all that follows, terminators included, so two inserts count as one
    // statement. In 'a'') the doubled quote is an escaped apostrophe, so the literal never closes.
    // An open comment after a finished statement counts as a second piece.
    const Case cases[] = {
        {"sound script", "insert into t values ('a;b'); /* ; */ select 1 from rdb$database;", 2, true},
        {"literal left open", "insert into t values ('a);\ninsert into t values (2);", 1, false},
        {"doubled quote at the very end", "insert into t values ('a'')", 1, false},
        {"quoted name left open", "select \"A from t;", 1, false},
        {"comment left open", "insert into t values (1); /* fim", 2, false},
        {"SET TERM without a terminator", "SET TERM ;\ninsert into t values (1);", 1, false},
        {"SET TERM and back", "SET TERM ^ ;\ncreate procedure p as begin end^\nSET TERM ; ^\nselect 1 from rdb$database;", 2, true},
        {"line comment with a quote", "-- it's fine\nselect 1 from rdb$database;", 1, true},
    };
    for (const Case &c : cases) {
        const ScriptCheck check = checkScript(QString::fromLatin1(c.script));
        EXPECT_EQ(check.statements.size(), c.statements) << c.nome;
        EXPECT_EQ(check.error.isEmpty(), c.sound) << c.nome << ": " << check.error.toStdString();
        ScriptRunner runner;
        runner.setScript(QString::fromLatin1(c.script));
        EXPECT_EQ(runner.validateAll(), c.sound) << c.nome;
    }
}
