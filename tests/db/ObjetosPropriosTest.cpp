// A club database made before this program's own objects gets them, once.

#include "db/DatabaseSchemas.h"
#include "fb/Connection.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "support/TestDatabases.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Meant for count queries, which give one row even when nothing matches, so the first row can be
// read without a check.
int conta(fb::Connection &c, const QString &sql)
{
    fb::Statement st(c, c.defaultTransaction());
    st.prepare(sql);
    return st.execute().rows[0][0].toInt();
}

} // namespace

TEST(ObjetosProprios, AnOlderClubDatabaseGetsTheMissingOnesOnce)
{
    testing_support::ScratchFolder folder;
    fb::Connection club;
    const fb::ConnectionParams params = testing_support::embeddedParams(folder.file(QStringLiteral("antigo.fdb")));
    club.createDatabase(params);
    // The club's tables come straight from the script in the program's resources, not through
    // db::createDatabase, which would already add the program's own objects.
    QFile clube(QStringLiteral(":/db/club.sql"));
    ASSERT_TRUE(clube.open(QIODevice::ReadOnly));
    fb::runScript(club, QString::fromUtf8(clube.readAll()));
    // One of them there already (made by hand, say): it is left as it is.
    fb::runScript(club, QStringLiteral("CREATE TABLE LIMITES_TEMPO_JOGO (EVENTO INTEGER NOT NULL, CATEGORIA VARCHAR(40) NOT NULL, "
                                       "MINUTOS INTEGER NOT NULL, PRIMARY KEY (EVENTO, CATEGORIA));"
                                       "INSERT INTO LIMITES_TEMPO_JOGO VALUES (1, 'DUPLA', 50);"));

    const QStringList criados = db::addMissingOwnObjects(club);
    // Objects are looked for one by one: LIMITES_TEMPO_JOGO_FILA is still added although the table
    // LIMITES_TEMPO_JOGO was there. Columns are reported as table.column, and SORTEIOS_ORDEM.NOME
    // is listed even though its table was created in the same call.
    for (const char *nome : {"GEN_SORTEIOS", "SORTEIOS", "SORTEIOS_ORDEM", "IX_SORTEIOS_EVENTO", "CADASTRADOS_FILA", "SRRESERVAS_FILA",
                             "HISTORICO_FILA", "IX_HISTORICO_FILA_EVENTO", "IX_HISTORICO_FILA_QUADRA", "LIMITES_TEMPO_JOGO_FILA",
                             "SORTEIOS_ORDEM.NOME"})
        EXPECT_TRUE(criados.contains(QLatin1String(nome))) << nome;
    EXPECT_FALSE(criados.contains(QStringLiteral("LIMITES_TEMPO_JOGO")));
    // The row put in by hand is still there, so the table was not dropped and made again.
    EXPECT_EQ(conta(club, QStringLiteral("select count(*) from LIMITES_TEMPO_JOGO")), 1);
    // Being listed as created is not enough for the triggers: they must also be active, which is
    // what 0 in rdb$trigger_inactive means.
    EXPECT_EQ(conta(club, QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name in "
                                         "('CADASTRADOS_FILA', 'SRRESERVAS_FILA') and rdb$trigger_inactive = 0")),
              2);
    // Every user may use what was created; what was there keeps its owner's rights.
    EXPECT_GT(conta(club, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'PUBLIC' and "
                                         "rdb$relation_name = 'HISTORICO_FILA' and rdb$privilege = 'I'")),
              0);
    // A generator has a privilege of its own, usage, recorded as 'G'; rights on the tables do not
    // cover it.
    EXPECT_GT(conta(club, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'PUBLIC' and "
                                         "rdb$relation_name = 'GEN_SORTEIOS' and rdb$privilege = 'G'")),
              0);
    // No grant to PUBLIC may be added to an object that this call did not create.
    EXPECT_EQ(conta(club, QStringLiteral("select count(*) from rdb$user_privileges where rdb$user = 'PUBLIC' and "
                                         "rdb$relation_name = 'LIMITES_TEMPO_JOGO'")),
              0);
    // The tables work.
    fb::runScript(club, QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO) values (1, 1);"));
    // The insert gives only two columns, so the others must accept being left out.
    EXPECT_EQ(conta(club, QStringLiteral("select count(*) from HISTORICO_FILA")), 1);

    // The second call finds nothing to do, so it can be repeated on a database that is already
    // complete.
    EXPECT_TRUE(db::addMissingOwnObjects(club).isEmpty());
}

TEST(ObjetosProprios, AnOlderDrawRecordGetsTheNameColumnKeepingItsRows)
{
    // A database whose draws were recorded before the names were kept: everything but the column.
    testing_support::ScratchFolder folder;
    fb::Connection club;
    db::createDatabase(club, testing_support::embeddedParams(folder.file(QStringLiteral("sorteios.fdb"))), db::DatabaseKind::Club);
    // The entry is inserted after the column is dropped, so it is a row that never had a name.
    fb::runScript(club, QStringLiteral("ALTER TABLE SORTEIOS_ORDEM DROP NOME;"
                                       "INSERT INTO SORTEIOS VALUES (1, current_timestamp, 'balcao', 10, '42');"
                                       "INSERT INTO SORTEIOS_ORDEM (SORTEIO, INSCRICAO, POSICAO) VALUES (1, 7, 1);"));

    // Comparing the whole list also shows that nothing else was taken as missing.
    EXPECT_EQ(db::addMissingOwnObjects(club), QStringList{QStringLiteral("SORTEIOS_ORDEM.NOME")});
    // The old row gets null, not an empty or made-up name.
    EXPECT_EQ(conta(club, QStringLiteral("select count(*) from SORTEIOS_ORDEM where INSCRICAO = 7 and NOME is null")), 1);
    // The accented letter checks that the new column stores and compares such text unchanged.
    fb::runScript(club, QStringLiteral("INSERT INTO SORTEIOS_ORDEM (SORTEIO, INSCRICAO, POSICAO, NOME) VALUES (1, 8, 2, 'SÓCIO 1008');"));
    EXPECT_EQ(conta(club, QStringLiteral("select count(*) from SORTEIOS_ORDEM where NOME = 'SÓCIO 1008'")), 1);
    EXPECT_TRUE(db::addMissingOwnObjects(club).isEmpty());
}

// Keeps the two ways of getting the objects in step: one that addMissingOwnObjects knows and
// db::createDatabase does not make would turn up in this list.
TEST(ObjetosProprios, ANewClubDatabaseHasThemAll)
{
    testing_support::ScratchFolder folder;
    fb::Connection club;
    db::createDatabase(club, testing_support::embeddedParams(folder.file(QStringLiteral("novo.fdb"))), db::DatabaseKind::Club);
    EXPECT_TRUE(db::addMissingOwnObjects(club).isEmpty());
}

TEST(ObjetosProprios, ADatabaseLackingOnlyTheLastAdditionGetsIt)
{
    testing_support::ScratchFolder folder;
    fb::Connection club;
    db::createDatabase(club, testing_support::embeddedParams(folder.file(QStringLiteral("quase.fdb"))), db::DatabaseKind::Club);
    // The table stays and lacks a single column, so a check that stopped at finding the table
    // would miss it.
    fb::runScript(club, QStringLiteral("ALTER TABLE HISTORICO_FILA DROP DEPENDENTE;"));
    EXPECT_EQ(db::addMissingOwnObjects(club), QStringList{QStringLiteral("HISTORICO_FILA.DEPENDENTE")});
    EXPECT_TRUE(db::addMissingOwnObjects(club).isEmpty());
}
