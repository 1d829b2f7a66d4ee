/*
 * Checks the query class on a real database: moving through a fetched result, binding parameters
 * and running changes inside or outside an explicit transaction. Each test starts from a new club
 * database holding EVENTOS rows 1 to 3 and builds its queries on the fixture's connection. The
 * usual path is to set the text, fill the parameters, then call Open for a result or ExecSQL for a
 * change. The later tests cover reserving a shared query, walking rows as they arrive,
 * reconnecting, and how many transactions reads start.
 */
#include "data/ReservaConsulta.h"
#include "data/UDMLegadoD7.h"
#include "fb/Error.h"
#include "support/DatabaseTest.h"

#include <stdexcept>

using testing_support::DatabaseTest;

namespace {

class TFDQueryLegadoTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before a database is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection.attach(fresh(db::DatabaseKind::Club));
        TFDQueryLegado ins(&connection);
        for (int i = 1; i <= 3; ++i) {
            ins.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (:c, :d, 'T')"));
            // The text is set first because it defines the parameters. Their names ignore case:
            // "D" below fills :d.
            ins.ParamByName(QStringLiteral("c")).AsInteger(i);
            ins.ParamByName(QStringLiteral("D")).AsString(QStringLiteral("Local %1").arg(i));
            ins.ExecSQL();
        }
    }

    fb::Connection connection;
};

TEST_P(TFDQueryLegadoTest, BrowsesAFullyFetchedResult)
{
    TFDQueryLegado q(&connection);
    // The unquoted alias Nome comes back from the database as NOME, while lookups by "nome" and
    // "fim" work in either case.
    q.setCommandtext(QStringLiteral("select CODIGO, DESCRICAO as Nome, FIM from EVENTOS order by CODIGO"));
    EXPECT_FALSE(q.Active());
    q.Open();
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());

    QStringList seen;
    while (!q.Eof()) {
        seen << q.FieldByName(QStringLiteral("nome")).AsString();
        q.Next();
    }
    EXPECT_EQ(seen, QStringList({"Local 1", "Local 2", "Local 3"}));
    EXPECT_EQ(q.RecNo(), 3); // Next at the end sets Eof without moving

    // Eof is a flag, not a position past the end: the cursor still sits on row 3, so Prior goes to
    // row 2 and clears it.
    q.Prior();
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
    EXPECT_FALSE(q.Eof());
    q.First();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    q.Prior();
    EXPECT_TRUE(q.Bof());
    // Last raises Eof straight away, so a loop on !Eof started here would handle no row, not even
    // the last.
    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 3);
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("fim")).IsNull());
    EXPECT_EQ(q.Fields(1).FieldName(), QStringLiteral("NOME"));
    EXPECT_THROW(q.FieldByName(QStringLiteral("naoexiste")), fb::Error);

    q.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_P(TFDQueryLegadoTest, EmptyResultIsAtBothEnds)
{
    TFDQueryLegado q(&connection);
    q.AlteraCommandText(QStringLiteral("select CODIGO from EVENTOS where CODIGO < 0"));
    q.Open();
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.Bof());
    EXPECT_TRUE(q.IsEmpty());
    // RecNo counts from 1, so 0 means there is no row. Reading a known field then gives null,
    // while an unknown field name throws in the test above.
    EXPECT_EQ(q.RecNo(), 0);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("codigo")).IsNull());
}

TEST_P(TFDQueryLegadoTest, CommandTextIsTheWholeStatement)
{
    TFDQueryLegado q(&connection);
    q.SQL << QStringLiteral("select count(*)") << QStringLiteral("from EVENTOS") << QStringLiteral("where CODIGO > ?");
    q.SQLChanged();
    EXPECT_EQ(q.commandtext(), QStringLiteral("select count(*)\nfrom EVENTOS\nwhere CODIGO > ?"));
    ASSERT_EQ(q.ParamCount(), 1);
    q.Params(0).AsInteger(1);
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);

    q.AlteraCommandText(QStringLiteral("select 'Atenção! Fila!' as aviso from rdb$database"));
    EXPECT_EQ(q.commandtext(), QStringLiteral("select 'Atenção! Fila!' as aviso from rdb$database"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("AVISO")).AsString(), QStringLiteral("Atenção! Fila!"));
}

// The handler records row number times Tag: rows 1, 2, 3 and 1 with Tag 7 give 7, 14, 21 and 7. It
// is set before Open because Open itself makes the first call.
TEST_P(TFDQueryLegadoTest, AfterScrollRunsOnOpenAndEveryMove)
{
    TFDQueryLegado q(&connection);
    q.Tag = 7;
    QList<int> positions;
    q.AfterScroll = [&](TFDQueryLegado &query) { positions << query.RecNo() * query.Tag; };
    q.setCommandtext(QStringLiteral("select CODIGO from EVENTOS order by CODIGO"));
    q.Open();
    q.Next();
    q.Next();
    q.Next(); // at the end: no move, no call
    q.MoveTo(1);
    EXPECT_EQ(positions, QList<int>({7, 14, 21, 7}));
}

TEST_P(TFDQueryLegadoTest, ExecSqlReportsRowsAndUnsetParametersAreNull)
{
    TFDQueryLegado q(&connection);
    q.setCommandtext(QStringLiteral("update EVENTOS set FIM = ?, DESCRICAO = :d where CODIGO >= :c"));
    q.ParamByName(QStringLiteral("c")).AsInteger(2);
    q.ParamByName(QStringLiteral("d")).AsString(QStringLiteral("Ginásio"));
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    EXPECT_FALSE(q.Active());

    TFDQueryLegado check(&connection);
    check.setCommandtext(QStringLiteral("select count(*) from EVENTOS where FIM is null and DESCRICAO = 'Ginásio'"));
    check.Open();
    EXPECT_EQ(check.Fields(0).AsInteger(), 2);
}

TEST_P(TFDQueryLegadoTest, WorksInAnExplicitTransaction)
{
    fb::Transaction t(connection);
    // Given a transaction, the query leaves its end to the caller: the rollback below brings all
    // three rows back.
    TFDQueryLegado q(&connection, &t);
    t.start();
    q.setCommandtext(QStringLiteral("delete from EVENTOS"));
    q.ExecSQL();
    t.rollback();
    TFDQueryLegado check(&connection);
    check.setCommandtext(QStringLiteral("select count(*) from EVENTOS"));
    check.Open();
    EXPECT_EQ(check.Fields(0).AsInteger(), 3);
}

// The first ReservaConsulta takes the shared query; one made while it is held gets a query of its
// own, which Propria tells. Without that, the inner Open would replace the result the outer loop
// is walking.
TEST_P(TFDQueryLegadoTest, ANestedOperationNeverMovesTheSharedQueryAnOuterOneWalks)
{
    TFDQueryLegado compartilhada(&connection);
    ReservaConsulta externa(compartilhada);
    ASSERT_FALSE(externa.Propria());
    externa->setCommandtext(QStringLiteral("select CODIGO from EVENTOS order by CODIGO"));
    externa->Open();
    QList<int> lidos;
    for (; !externa->Eof(); externa->Next()) {
        lidos << externa->Fields(0).AsInteger();
        // What a timer run from the message pump in the middle of the walk would do.
        ReservaConsulta interna(compartilhada);
        EXPECT_TRUE(interna.Propria());
        interna->Close();
        interna->setCommandtext(QStringLiteral("select DESCRICAO from EVENTOS where CODIGO = 3"));
        interna->Open();
        EXPECT_EQ(interna->Fields(0).AsString(), QStringLiteral("Local 3"));
    }
    EXPECT_EQ(lidos, (QList<int>{1, 2, 3}));
    // Still marked as in use: the inner reservations ended without releasing the one that externa
    // holds.
    EXPECT_TRUE(compartilhada.EmUso);
}

TEST_P(TFDQueryLegadoTest, WalksRowsAsTheyArriveKeepingNone)
{
    TFDQueryLegado q(&connection);
    q.setCommandtext(QStringLiteral("select CODIGO, DESCRICAO from EVENTOS order by CODIGO"));
    QStringList vistos;
    q.Percorre([&](const TFDQueryLegado &linha) {
        EXPECT_EQ(linha.RecordCount(), 1); // the row being handled, never the whole result
        vistos.append(linha.Fields(0).AsString() + QLatin1Char('=') + linha.FieldByName(QStringLiteral("descricao")).AsString());
    });
    EXPECT_EQ(vistos, (QStringList{"1=Local 1", "2=Local 2", "3=Local 3"}));
    EXPECT_FALSE(q.Active());

    // A handler that gives up half way closes the cursor; the same text runs again whole.
    int chamadas = 0;
    EXPECT_THROW(q.Percorre([&](const TFDQueryLegado &) {
        if (++chamadas == 2)
            throw std::runtime_error("parou");
    }),
                 std::runtime_error);
    EXPECT_FALSE(q.Active());
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
}

TEST_P(TFDQueryLegadoTest, SurvivesAReconnection)
{
    TFDQueryLegado q(&connection);
    q.setCommandtext(QStringLiteral("select count(*) from EVENTOS"));
    q.Open();
    const fb::ConnectionParams p = connection.params();
    connection.detach();
    connection.attach(p);
    q.Open(); // prepared again on the new attachment
    EXPECT_EQ(q.Fields(0).AsInteger(), 3);
}

TEST_P(TFDQueryLegadoTest, ReadsStartNoTransaction)
{
    fb::Connection observer;
    observer.attach(connection.params());
    // Each look starts one transaction of its own, so two looks in a row differ by 1. If each of
    // the 100 reads started one too, the difference would be 101.
    auto nextTransaction = [&] {
        fb::Transaction t(observer); // monitoring tables are a snapshot per transaction
        t.start();
        TFDQueryLegado q(&observer, &t);
        q.setCommandtext(QStringLiteral("select mon$next_transaction from mon$database"));
        q.Open();
        const qint64 next = q.Fields(0).AsLargeInt();
        t.commit();
        return next;
    };
    TFDQueryLegado q(&connection);
    q.setCommandtext(QStringLiteral("select count(*) from EVENTOS"));
    q.Open(); // the connection's first read starts its reading transaction
    const qint64 before = nextTransaction();
    for (int i = 0; i < 100; ++i) {
        // The number changes the text each time (<> 0, <> -1 and so on) while all three rows still
        // match.
        q.setCommandtext(QStringLiteral("select count(*) from EVENTOS where CODIGO <> %1").arg(-i)); // prepared anew
        q.Open();
        ASSERT_EQ(q.Fields(0).AsInteger(), 3);
    }
    // The observer's second look is the only transaction started meanwhile.
    EXPECT_EQ(nextTransaction() - before, 1);
}

INSTANTIATE_FOR_BACKENDS(TFDQueryLegadoTest);

} // namespace
