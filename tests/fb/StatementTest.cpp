// Statements against real databases: types, parameters, results, blobs and errors.

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "support/DatabaseTest.h"

#include <QRandomGenerator>

using namespace fb;
using testing_support::DatabaseTest;

namespace {

// Holds one attachment and a table with a column for each type under test. Every column except the
// key accepts NULL, so a test can insert the id and just the column it is about.
class StatementTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Nearly every test inserts id 1 and some read the whole table, so each needs a database
        // without the rows of the others.
        connection.attach(fresh(db::DatabaseKind::Club));
        connection.executeImmediate(connection.defaultTransaction(), QStringLiteral(
            "create table tipos (id integer not null primary key, pequeno smallint, inteiro integer, grande bigint,"
            " valor numeric(15,2), taxa decimal(9,4), real_ float, duplo double precision, letra char(10),"
            " texto varchar(200), dia date, hora time, momento timestamp, logico boolean,"
            " memo blob sub_type 1, dados blob sub_type 0)"));
    }

    // Without a transaction of its own: reads in the read transaction, writes auto-committed.
    ResultSet run(const QString &sql, const std::vector<Value> &params = {})
    {
        // The statement ends with this call, and callers keep using the rows it returned, so a
        // result must not depend on its statement staying alive.
        Statement st(connection);
        st.prepare(sql);
        // Positions count from 0, in the order of the question marks.
        for (size_t i = 0; i < params.size(); ++i)
            st.setParameter(static_cast<int>(i), params[i]);
        return st.execute();
    }

    Connection connection;
};

TEST_P(StatementTest, EveryTypeRoundTripsThroughParameters)
{
    struct Case { const char *column; Value value; Value expected; };
    const QDateTime moment(QDate(2026, 12, 15), QTime(13, 45, 30, 250));
    // Expected differs from value where the column's type converts it: the text "10.5" in
    // numeric(15,2) comes back as 1050 at scale -2, and 7 as 700. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so it would change if it passed through one. "ab" must return
    // without the blanks that pad char(10), and the bytes are given a length because they begin
    // with a zero.
    const std::vector<Case> cases = {
        {"pequeno", Value(-32768), Value(-32768)},
        {"inteiro", Value(2147483647), Value(2147483647)},
        {"grande", Value(qint64(9007199254740993)), Value(qint64(9007199254740993))},
        {"valor", Value::decimal(1234567890123, -2), Value::decimal(1234567890123, -2)},
        {"valor", Value(QStringLiteral("10.5")), Value::decimal(1050, -2)},
        {"valor", Value(7), Value::decimal(700, -2)},
        {"taxa", Value::decimal(-1, -4), Value::decimal(-1, -4)},
        {"real_", Value(1.5), Value(1.5)},
        {"duplo", Value(0.1), Value(0.1)},
        {"letra", Value(QStringLiteral("ab")), Value(QStringLiteral("ab"))},
        {"texto", Value(QString()), Value(QString())},
        {"texto", Value(42), Value(QStringLiteral("42"))},
        {"dia", Value(QDate(1858, 11, 17)), Value(QDate(1858, 11, 17))},
        {"dia", Value(QDate(2026, 2, 28)), Value(QDate(2026, 2, 28))},
        {"hora", Value(QTime(23, 59, 59, 999)), Value(QTime(23, 59, 59, 999))},
        {"momento", Value(moment), Value(moment)},
        {"logico", Value(true), Value(true)},
        {"memo", Value(QStringLiteral("linha 1\nlinha 2")), Value(QStringLiteral("linha 1\nlinha 2"))},
        {"dados", Value::bytes(QByteArray("\x00\x01\xff", 3)), Value::bytes(QByteArray("\x00\x01\xff", 3))},
    };
    int id = 0;
    for (const Case &c : cases) {
        // Each case has a row of its own, so the select by id cannot pick up a value written by an
        // earlier one.
        ++id;
        const QString column = QString::fromLatin1(c.column);
        // A column name cannot be a parameter, so it is placed in the text, while the id and the
        // value are bound.
        run(QStringLiteral("insert into tipos (id, %1) values (?, ?)").arg(column), {Value(id), c.value});
        const ResultSet rs = run(QStringLiteral("select %1 from tipos where id = ?").arg(column), {Value(id)});
        // Must stop the test here, since the next line indexes the first row.
        ASSERT_EQ(rs.rows.size(), 1u);
        EXPECT_EQ(rs.rows[0][0], c.expected) << c.column << " got " << rs.rows[0][0].toString().toStdString();
    }
}

TEST_P(StatementTest, NullsGoInAndComeOutForEveryColumn)
{
    run(QStringLiteral("insert into tipos (id) values (1)"));
    Statement st(connection, connection.defaultTransaction());
    // Seven parameters are declared and only the first is ever set, so the other six show that an
    // untouched parameter is sent as NULL. There is no where clause because the table has a single
    // row.
    st.prepare(QStringLiteral("update tipos set pequeno = ?, valor = ?, texto = ?, dia = ?, memo = ?, dados = ?, logico = ?"));
    st.setParameter(0, Value(1));
    // Binding again replaces the earlier 1. If the old value survived, pequeno would come back as
    // 1.
    st.setParameter(0, Value()); // back to NULL
    st.execute();
    const ResultSet rs = run(QStringLiteral("select * from tipos"));
    ASSERT_EQ(rs.rows.size(), 1u);
    // Starts at 1 to skip id, the primary key, which cannot be null.
    for (size_t c = 1; c < rs.columns.size(); ++c)
        EXPECT_TRUE(rs.rows[0][c].isNull()) << rs.columns[c].name.toStdString();
}

TEST_P(StatementTest, AccentedLatin1TextWithApostropheRoundTripsUnchanged)
{
    // The dash U+2014 is taken out because ISO8859_1 has no such character and the insert would be
    // refused. The rest of the text lies within the set.
    const QString text = QString::fromUtf8("João D'Ávila — não é; AÇÃO ÀÉÎÕÜ ß ÿ ½ «x»").remove(QChar(0x2014));
    // Through a parameter, and through a literal with the apostrophe doubled.
    run(QStringLiteral("insert into tipos (id, texto, memo) values (1, ?, ?)"), {Value(text), Value(text)});
    QString literal = text;
    // Inside an SQL literal an apostrophe is written twice, and the server stores it once, so both
    // rows must hold the same text.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    run(QStringLiteral("insert into tipos (id, texto) values (2, '%1')").arg(literal));
    // Sorting by id fixes which row is which: first the one bound as parameters, then the one
    // written as a literal.
    const ResultSet rs = run(QStringLiteral("select texto, memo, octet_length(texto) from tipos order by id"));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0].toString(), text);
    EXPECT_EQ(rs.rows[0][1].toString(), text);
    EXPECT_EQ(rs.rows[1][0].toString(), text);
    // One byte a character: stored as ISO8859_1, not as UTF-8.
    EXPECT_EQ(rs.rows[0][2].toInt(), text.size());
}

TEST_P(StatementTest, TextOutsideLatin1IsRefusedAndNothingIsWritten)
{
    // The euro sign is U+20AC, beyond the 0xFF where Latin-1 ends. The conversion has to fail
    // instead of storing a substitute character.
    EXPECT_THROW(run(QStringLiteral("insert into tipos (id, texto) values (1, ?)"), {Value(QString::fromUtf8("R$ 10 €"))}),
                 ConversionError);
    // The statement's own text goes through the same conversion, so a literal is refused just as a
    // parameter is.
    EXPECT_THROW(run(QString::fromUtf8("insert into tipos (id, texto) values (2, '€')")), ConversionError);
    EXPECT_TRUE(run(QStringLiteral("select * from tipos")).rows.empty());
}

TEST_P(StatementTest, BlobsOfSeveralMegabytesRoundTrip)
{
    // 5,243,003 bytes, which is no multiple of 1024, so a blob moved in blocks of such a size ends
    // with a partly filled one.
    QByteArray data(5 * 1024 * 1024 + 123, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. All 256 byte
    // values may occur, zero included.
    QRandomGenerator rng(7);
    for (char &c : data)
        c = static_cast<char>(rng.bounded(256));
    QString memo;
    // Five characters repeated 200,000 times make a text of one million, with accents throughout,
    // so the conversion is tested over the whole length.
    for (int i = 0; i < 200000; ++i)
        memo += QString::fromUtf8("ação ");
    run(QStringLiteral("insert into tipos (id, dados, memo) values (1, ?, ?)"), {Value::bytes(data), Value(memo)});
    const ResultSet rs = run(QStringLiteral("select dados, memo, octet_length(dados) from tipos"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toBytes(), data);
    EXPECT_EQ(rs.rows[0][1].toString(), memo);
    // The server counts the stored bytes here, which would show a blob cut short on writing even
    // if reading went well.
    EXPECT_EQ(rs.rows[0][2].toInt64(), data.size());
}

TEST_P(StatementTest, ResultsKeepAliasesInStatementOrder)
{
    run(QStringLiteral("insert into tipos (id, texto) values (1, 'x')"));
    const ResultSet rs = run(QStringLiteral(
        "select texto as Nome, id, 1 + 1 as \"Soma\", current_date from tipos t"));
    ASSERT_EQ(rs.columns.size(), 4u);
    // The server folds unquoted names to upper case, so Nome becomes NOME, while the quoted "Soma"
    // keeps its letters.
    EXPECT_EQ(rs.columns[0].name, QStringLiteral("NOME"));
    EXPECT_EQ(rs.columns[1].name, QStringLiteral("ID"));
    EXPECT_EQ(rs.columns[2].name, QStringLiteral("Soma"));
    EXPECT_EQ(rs.columns[3].name, QStringLiteral("CURRENT_DATE"));
    // Lookup ignores case in both directions: "nome" finds NOME and "SOMA" finds Soma. A name that
    // is absent gives -1 and no exception, so callers must test it before indexing.
    EXPECT_EQ(rs.columnIndex(QStringLiteral("nome")), 0);
    EXPECT_EQ(rs.columnIndex(QStringLiteral("SOMA")), 2);
    EXPECT_EQ(rs.columnIndex(QStringLiteral("falta")), -1);
    EXPECT_EQ(rs.rows[0][3].toDate(), QDate::currentDate());
}

TEST_P(StatementTest, ProceduresAndReturningGiveRows)
{
    // A selectable procedure is read like a table, with its argument bound as a parameter. The
    // mask '000' pads 7 to "007".
    const ResultSet proc = run(QStringLiteral("select formatado from formatFloat('000', ?)"), {Value(7)});
    ASSERT_EQ(proc.rows.size(), 1u);
    EXPECT_EQ(proc.rows[0][0].toString(), QStringLiteral("007"));

    Statement insert(connection, connection.defaultTransaction());
    insert.prepare(QStringLiteral("insert into cadastrados (Evento, Nome) values (1, 'A') returning codigo"));
    // Known right after prepare, before anything has run, so a caller can decide how to treat the
    // statement.
    EXPECT_TRUE(insert.returnsRows());
    const ResultSet first = insert.execute();
    // Executes again without preparing. The insert gives no codigo, so the database supplies one,
    // and the second must be one above the first.
    const ResultSet second = insert.execute();
    ASSERT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(second.rows[0][0].toInt(), first.rows[0][0].toInt() + 1);

    // The key that came back is bound as it is, as a Value. The row is visible here because the
    // default transaction committed the insert.
    const ResultSet updated = run(QStringLiteral("update cadastrados set nome = 'B' where codigo = ? returning nome, codigo"),
                                  {first.rows[0][0]});
    ASSERT_EQ(updated.rows.size(), 1u);
    EXPECT_EQ(updated.rows[0][0].toString(), QStringLiteral("B"));
}

TEST_P(StatementTest, NamedParametersBindEveryOccurrence)
{
    Statement st(connection, connection.defaultTransaction());
    st.prepare(QStringLiteral("insert into tipos (id, inteiro, texto) values (:id, :id, :txt)"));
    // The list has one entry for each place in the text, so a name used twice appears twice.
    EXPECT_EQ(st.parameterNames(), QStringList({"id", "id", "txt"}));
    // Names match without regard to case, and one call fills both places. That is how inteiro also
    // receives 5.
    st.setParameter(QStringLiteral("ID"), Value(5));
    st.setParameter(QStringLiteral("txt"), Value(QStringLiteral("cinco")));
    // An unknown name throws at once and does not spoil the statement: the values already bound
    // are still used by the execute that follows.
    EXPECT_THROW(st.setParameter(QStringLiteral("nada"), Value(1)), Error);
    st.execute();
    EXPECT_EQ(st.rowsAffected(), 1);
    const ResultSet rs = run(QStringLiteral("select inteiro, texto from tipos where id = 5"));
    EXPECT_EQ(rs.rows[0][0].toInt(), 5);
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("cinco"));
}

// In a transaction of the caller's the count is asked of the server only when wanted; it is
// still the last execution's, whatever ran since on other statements, and after the commit.
TEST_P(StatementTest, RowsAffectedIsTheLastExecutionsWhenAskedLate)
{
    // Each row starts with inteiro at 0, so the final sum tells how many updates took effect.
    for (int id = 1; id <= 4; ++id)
        run(QStringLiteral("insert into tipos (id, inteiro) values (?, 0)"), {Value(id)});
    Transaction escrita(connection);
    escrita.start();
    Statement atualiza(connection, escrita);
    atualiza.prepare(QStringLiteral("update tipos set inteiro = inteiro + 1 where id <= ?"));
    Statement outra(connection, escrita);
    outra.prepare(QStringLiteral("delete from tipos where id = 4"));
    // The first execution updates ids 1 to 3 and the second ids 1 and 2, so the counts are 3 and
    // then 2. The delete that follows affects one row, which gives every possible mix-up a
    // different number.
    atualiza.setParameter(0, Value(3));
    atualiza.execute();
    atualiza.setParameter(0, Value(2));
    atualiza.execute();
    outra.execute();
    EXPECT_EQ(outra.rowsAffected(), 1);
    escrita.commit();
    // The answer must be 2: not the 3 of the earlier execution, nor the 1 of the other statement,
    // although the transaction is already closed.
    EXPECT_EQ(atualiza.rowsAffected(), 2);
    EXPECT_EQ(outra.rowsAffected(), 1);
    // Ids 1 and 2 were raised twice and id 3 once, which makes 2 + 2 + 1 = 5. The deleted row
    // would have added 0.
    EXPECT_EQ(run(QStringLiteral("select sum(inteiro) from tipos")).rows[0][0].toInt(), 5);
}

TEST_P(StatementTest, ServerErrorsCarryCodeStateAndText)
{
    struct Case { const char *sql; long iscCode; const char *sqlState; const char *text; };
    // The order matters: the third case inserts id 1 so that the fourth can repeat it and break
    // the key. The first two share isc_dsql_error, and only the SQLSTATE tells a missing table
    // from bad syntax.
    const Case cases[] = {
        {"select * from tabela_que_nao_existe", isc_dsql_error, "42S02", "TABELA_QUE_NAO_EXISTE"},
        {"selec 1 from rdb$database", isc_dsql_error, "42000", "selec"},
        {"insert into tipos (id) values (1)", 0, nullptr, nullptr}, // first insert succeeds
        {"insert into tipos (id) values (1)", isc_unique_key_violation, "23000", "TIPOS"},
        {"select 1 / 0 from rdb$database", isc_arith_except, "22012", "divide"},
    };
    for (const Case &c : cases) {
        try {
            run(QString::fromLatin1(c.sql));
            // Reached when nothing was thrown, so any case that expects a code fails here.
            EXPECT_EQ(c.iscCode, 0) << "no error for " << c.sql;
        } catch (const Error &e) {
            EXPECT_EQ(e.iscCode(), c.iscCode) << c.sql << ": " << e.message().toStdString();
            EXPECT_EQ(e.sqlState(), QLatin1String(c.sqlState)) << c.sql;
            // Case is ignored because the case of names and words in a message is the server's
            // choice.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.text), Qt::CaseInsensitive)) << e.message().toStdString();
            // An error in the statement must not be taken for a broken connection, or a caller
            // might reconnect without need.
            EXPECT_FALSE(e.isConnectionLost());
        }
    }
}

TEST_P(StatementTest, PrepareErrorsCarryTheStartOfTheStatement)
{
    // A long statement is cut, so a log line or a message box stays readable.
    const QString longo = QStringLiteral("select * from tabela_que_nao_existe where ") +
                          QStringLiteral("coluna_a = 1 or ").repeated(30) + QStringLiteral("fim_do_texto = 2");
    struct Case { const char *nome; QString sql; QString esperado; };
    const Case cases[] = {
        {"unknown table", QStringLiteral("select * from tabela_que_nao_existe"),
         QStringLiteral("select * from tabela_que_nao_existe")},
        {"long statement", longo, longo.left(200)},
        {"syntax error", QStringLiteral("selec 1 from rdb$database"), QStringLiteral("selec 1 from rdb$database")},
    };
    for (const Case &c : cases) {
        try {
            Statement st(connection, connection.defaultTransaction());
            // Nothing is executed in this loop: all three texts have to be rejected while being
            // prepared.
            st.prepare(c.sql);
            ADD_FAILURE() << c.nome << ": prepared";
        } catch (const Error &e) {
            EXPECT_EQ(e.sql(), c.esperado) << c.nome;
            // The error records which client library call failed, which separates a rejected text
            // from a failed execution.
            EXPECT_EQ(e.call(), QLatin1String("isc_dsql_prepare")) << c.nome;
            EXPECT_FALSE(e.codes().empty()) << c.nome;
            const QString texto = QString::fromUtf8(e.what());
            // The message comes first in what() and the statement's text follows, so a log line
            // holds both.
            EXPECT_TRUE(texto.startsWith(e.message())) << c.nome << ": " << e.what();
            EXPECT_TRUE(texto.contains(c.esperado)) << c.nome << ": " << e.what();
            EXPECT_FALSE(texto.contains(QStringLiteral("fim_do_texto"))) << c.nome;
        }
    }
    // Execution errors are not about the text.
    run(QStringLiteral("insert into tipos (id) values (1)"));
    try {
        // This text is valid and prepares well. The duplicate key shows up on execution, and so
        // sql() stays empty.
        run(QStringLiteral("insert into tipos (id) values (1)"));
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.sql().isEmpty());
    }
}

TEST_P(StatementTest, StatementWithExclamationMarkRunsAsWritten)
{
    // The exclamation marks must reach the server as plain text and not be taken for a marker or
    // placeholder.
    run(QStringLiteral("insert into tipos (id, texto) values (1, 'Olá! Tudo bem!!')"));
    const ResultSet rs = run(QStringLiteral("select texto from tipos where texto containing '!'"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), QString::fromUtf8("Olá! Tudo bem!!"));
}

TEST_P(StatementTest, LostConnectionIsRecognised)
{
    Connection killer;
    killer.attach(connection.params());
    // The attachment's own id has to be read first, while it can still run statements.
    const ResultSet me = run(QStringLiteral("select current_connection from rdb$database"));
    Statement kill(killer, killer.defaultTransaction());
    // Deleting a row of mon$attachments makes Firebird end that attachment. It is done from a
    // second one, which survives to finish the statement.
    kill.prepare(QStringLiteral("delete from mon$attachments where mon$attachment_id = ?"));
    kill.setParameter(0, me.rows[0][0]);
    kill.execute();
    try {
        run(QStringLiteral("select 1 from rdb$database"));
        FAIL() << "statement ran on a killed attachment";
    } catch (const Error &e) {
        // Callers rely on this flag to tell a dead attachment, where reconnecting helps, from an
        // ordinary failed statement.
        EXPECT_TRUE(e.isConnectionLost()) << e.iscCode() << " " << e.message().toStdString();
    }
    // Detaching has to work although the server side is already gone, and must leave the object
    // marked as not attached.
    connection.detach();
    EXPECT_FALSE(connection.isAttached());
}

INSTANTIATE_FOR_BACKENDS(StatementTest);

} // namespace
