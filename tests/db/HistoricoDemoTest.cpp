// The demo's year of queue history: games that fit their courts, codes the queue never gives
// again, and limits that some games ran past.

#include "db/demo/DemoBuilder.h"
#include "fb/Connection.h"
#include "fb/Statement.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <gtest/gtest.h>

using testing_support::embeddedParams;

namespace {

fb::ResultSet query(fb::Connection &c, const QString &sql)
{
    fb::Statement st(c, c.defaultTransaction());
    st.prepare(sql);
    return st.execute();
}

TEST(HistoricoDemo, AYearOfGamesThatFitTheirCourtsWithCodesTheQueueWillNotReuse)
{
    testing_support::ScratchFolder folder;
    demo::DemoOptions options;
    options.outputFolder = folder.file(QStringLiteral("demo"));
    options.settingsFile = folder.file(QStringLiteral("bin/tembro.ini"));
    options.members = 20;
    // No check below reads a picture, so none are asked for.
    options.photos = 0;
    options.historyGames = 3000;
    const demo::DemoSummary summary = demo::buildDemo(options);
    EXPECT_EQ(summary.historyGames, 3000);

    fb::Connection club;
    club.attach(embeddedParams(folder.file(QStringLiteral("demo/club.fdb"))));
    // The history has one row per entry, so rows with the same location, court and starting time
    // make up one game: four entries that went in together give one row with N = 4. The game ends
    // when the last of them leaves. Entries that never reached a court have no ENTRADA_QUADRA and
    // are left out.
    const QString jogos = QStringLiteral(
        "(select EVENTO, QUADRA, ENTRADA_QUADRA as INICIO, max(SAIDA_QUADRA) as FIM, count(*) as N, max(LIMITE_MINUTOS) as LIMITE"
        " from HISTORICO_FILA where ENTRADA_QUADRA is not null group by EVENTO, QUADRA, ENTRADA_QUADRA)");
    // With a limit of 50 minutes a game counts as past it from 3001 seconds on. A null LIMITE
    // makes that comparison unknown, which falls to the else branch, so games without a limit are
    // counted only in their own column.
    const fb::ResultSet r = query(club, QStringLiteral(
        "select count(*), sum(N), min(INICIO), max(INICIO), sum(case when LIMITE is null then 1 else 0 end),"
        " sum(case when datediff(second from INICIO to FIM) > LIMITE * 60 then 1 else 0 end),"
        " sum(case when FIM <= INICIO then 1 else 0 end) from ") + jogos + QStringLiteral(" j"));
    EXPECT_EQ(r.rows[0][0].toInt(), 3000);
    EXPECT_EQ(r.rows[0][1].toInt(), summary.historyEntries);
    // The history covers 365 days and stops yesterday: no game starts today.
    EXPECT_EQ(r.rows[0][2].toDateTime().date(), QDate::currentDate().addDays(-365));
    EXPECT_EQ(r.rows[0][3].toDateTime().date(), QDate::currentDate().addDays(-1));
    EXPECT_GT(r.rows[0][4].toInt(), 0) << "games without a limit";
    EXPECT_GT(r.rows[0][5].toInt(), 0) << "games past their limit";
    EXPECT_EQ(r.rows[0][6].toInt(), 0) << "games that ended before they started";

    // A court holds one game at a time, and only the courts in use have games.
    const fb::ResultSet sobrepostos = query(club, QStringLiteral("select count(*) from ") + jogos + QStringLiteral(" a join ") +
                                                      jogos + QStringLiteral(" b on b.QUADRA = a.QUADRA and b.INICIO > a.INICIO"
                                                                             " and b.INICIO < a.FIM"));
    // A pair counts when the later game starts strictly before the earlier one ends: after a game
    // from 10:00 to 11:00, one at 10:30 overlaps and one at 11:00 does not. The strict comparison
    // of the starts also keeps a game from pairing with itself.
    EXPECT_EQ(sobrepostos.rows[0][0].toInt(), 0);
    EXPECT_EQ(query(club, QStringLiteral("select count(*) from HISTORICO_FILA h join SRACOMODACAO a on a.CODIGO = h.QUADRA"
                                         " where a.lotacao = 0")).rows[0][0].toInt(), 0);
    // Every entry waited before its game, and the next entry of the queue gets a new code.
    EXPECT_EQ(query(club, QStringLiteral("select count(*) from HISTORICO_FILA where ENTRADA_FILA > ENTRADA_QUADRA")).rows[0][0].toInt(), 0);
    // gen_id with a step of 1 advances the generator and returns the value a new entry would take.
    // If it returns 5001, the highest code in the history may be 5000.
    const int proximo = query(club, QStringLiteral("select gen_id(gen_cadastrados, 1) from rdb$database")).rows[0][0].toInt();
    EXPECT_EQ(query(club, QStringLiteral("select count(*) from HISTORICO_FILA where INSCRICAO >= %1").arg(proximo)).rows[0][0].toInt(), 0);
}

} // namespace
