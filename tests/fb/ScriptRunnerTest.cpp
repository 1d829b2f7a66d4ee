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
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("create table t (a varchar(10))"));
    EXPECT_EQ(statements[1], QStringLiteral("/* ; */\ninsert into t values ('a;b')"));
    EXPECT_EQ(statements[2], QStringLiteral("create procedure p returns (x integer) as begin x = 1; suspend; end"));
    EXPECT_EQ(statements[3], QStringLiteral("insert into t values ('fim')"));
}
