// The queue's history: when an entry was made, when its team went on court and when the
// court was released, written with the board's own operations; the play-time limits; and the
// games the queue reader finds on the courts.

#include "common/ui/Dialogos.h"
#include "data/HistoricoFila.h"
#include "data/LimitesTempoJogo.h"
#include "data/LeitorFila.h"
#include "support/QuadroDeTeste.h"

#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;

namespace {

// These tests drive the board's queue operations against a club database and check the
// HISTORICO_FILA rows they leave, what the queue reader makes of them, and the play-time limits
// stored per location. An entry follows one path: Inclui_Nome queues it, RealizaEntradaClick puts
// its team on the court chosen through respondeQuadra, and RegistraSadadeQuadra1Click ends the
// game. The court must be chosen before the click that asks for it. The modal executor is shared
// state outside the fixture, so this guard empties it when its scope ends, even when a failed
// ASSERT returns early.
struct SemExecutor {
    ~SemExecutor() { dialogos::instalaExecutorModal({}); }
};

// Returns a pointer into the queue passed in, or null when the location has no such court. It
// holds only while that queue lives and its list is not replaced, so callers keep the queue in a
// local variable and assert the pointer before using it.
const SituacaoQuadra *quadra(const FilaDoLocal &fila, int codigo)
{
    for (const SituacaoQuadra &q : fila.quadras)
        if (q.codigo == codigo)
            return &q;
    return nullptr;
}

} // namespace

TEST(HistoricoFila, EntryCourtAndReleaseAreRecordedAndTheReaderKnowsTheGame)
{
    for (Backend backend : {Backend::Embedded, Backend::Server}) {
        SCOPED_TRACE(backend == Backend::Embedded ? "embedded" : "server");
        if (backend == Backend::Server && !testing_support::serverAvailable()) {
            // When the server is required, this failure ends the whole test. Otherwise only the
            // server pass is skipped, after the embedded one has already run.
            ASSERT_FALSE(testing_support::serverRequired()) << "FB_TEST_REQUIRE_SERVER is set but no server is configured";
            continue;
        }
        QuadroDeTeste t(backend);
        TFrmFilaEventos &f = t.abre();
        t.seleciona(10);
        // A limit of 0 means no limit: the history row of an "Individual" game is later expected
        // to hold null, not 0.
        ASSERT_TRUE(GravaLimitesTempo(*DM, 10, {{QStringLiteral("DUPLA"), 50}, {QStringLiteral("Individual"), 0}}));
        f.Inclui_Nome(true, 1001, QStringLiteral("SÓCIO 1001"), QStringLiteral("7"), QStringLiteral("DUPLA"), -1, &f);
        f.Inclui_Nome(true, 1002, QStringLiteral("SÓCIO 1002"), QStringLiteral("7"), QStringLiteral("DUPLA"), -1, &f);
        // Written by another program: no history until it goes on court.
        const int deFora = t.entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"));

        // Two rows for three queued entries show that the one written straight to the table has no
        // history yet. Ordering by INSCRICAO puts 1001, entered first, in row 0.
        fb::ResultSet h = t.clube(QStringLiteral("select INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA, ENTRADA_FILA, QUADRA "
                                                 "from HISTORICO_FILA order by INSCRICAO"));
        ASSERT_EQ(h.rows.size(), 2u);
        EXPECT_EQ(h.rows[0][2].toInt(), 1001);
        EXPECT_EQ(h.rows[1][3].toString(), QStringLiteral("SÓCIO 1002"));
        EXPECT_EQ(h.rows[1][4].toString(), QStringLiteral("7"));
        EXPECT_EQ(h.rows[1][5].toString(), QStringLiteral("DUPLA"));
        EXPECT_FALSE(h.rows[0][6].isNull());
        EXPECT_TRUE(h.rows[0][7].isNull());

        SemExecutor sem;
        QuadroDeTeste::respondeQuadra(102, [] {});
        f.RealizaEntradaClick();
        QuadroDeTeste::respondeQuadra(101, [] {});
        f.RealizaEntradaClick();
        // The aggregates fold the team's two rows into one: a minimum equal to the maximum means
        // both members got the same court and limit, here 102 and 50. The time difference may be 0
        // but not negative, as queueing comes before going on court.
        h = t.clube(QStringLiteral("select count(distinct ENTRADA_QUADRA), min(QUADRA), max(QUADRA), min(LIMITE_MINUTOS), "
                                   "max(LIMITE_MINUTOS), min(datediff(millisecond from ENTRADA_FILA to ENTRADA_QUADRA)) "
                                   "from HISTORICO_FILA where EQUIPE = '7'"));
        EXPECT_EQ(h.rows[0][0].toInt(), 1); // the team's members share the moment
        EXPECT_EQ(h.rows[0][1].toInt(), 102);
        EXPECT_EQ(h.rows[0][2].toInt(), 102);
        EXPECT_EQ(h.rows[0][3].toInt(), 50); // the limit in force when the game started
        EXPECT_EQ(h.rows[0][4].toInt(), 50);
        EXPECT_GE(h.rows[0][5].toInt(), 0);
        // The outside entry gets its row only on going on court, under its own INSCRICAO and with
        // the time of queueing left null.
        h = t.clube(QStringLiteral("select INSCRICAO, QUADRA, ENTRADA_FILA, ENTRADA_QUADRA, LIMITE_MINUTOS from HISTORICO_FILA where EQUIPE = '8'"));
        ASSERT_EQ(h.rows.size(), 1u);
        EXPECT_EQ(h.rows[0][0].toInt(), deFora);
        EXPECT_EQ(h.rows[0][1].toInt(), 101);
        EXPECT_TRUE(h.rows[0][2].isNull()); // not known when it was made
        EXPECT_FALSE(h.rows[0][3].isNull());
        EXPECT_TRUE(h.rows[0][4].isNull()); // "Individual" has no limit

        // The limit of the kind changes while the game goes on: the reader gives today's.
        ASSERT_TRUE(GravaLimitesTempo(*DM, 10, {{QStringLiteral("DUPLA"), 40}}));
        FilaDoLocal fila = leitorFila::Le(*DM, 10);
        const SituacaoQuadra *central = quadra(fila, 101), *dois = quadra(fila, 102);
        ASSERT_TRUE(central && dois);
        EXPECT_EQ(dois->categoria, QStringLiteral("DUPLA"));
        EXPECT_EQ(dois->limiteMinutos, 40);
        EXPECT_EQ(dois->nomes, (QStringList{QStringLiteral("SÓCIO 1001"), QStringLiteral("SÓCIO 1002")}));
        EXPECT_EQ(central->categoria, QStringLiteral("Individual"));
        EXPECT_EQ(central->limiteMinutos, 0);
        EXPECT_EQ(central->nomes, QStringList{QStringLiteral("SÓCIO 1003")});

        QuadroDeTeste::respondeQuadra(102, [] {});
        f.RegistraSadadeQuadra1Click();
        h = t.clube(QStringLiteral("select count(*) from HISTORICO_FILA where SAIDA_QUADRA >= ENTRADA_QUADRA and QUADRA = 102"));
        EXPECT_EQ(h.rows[0][0].toInt(), 2);
        // Two closed rows in the whole table, the same number as on court 102, mean that team 8's
        // game on 101 is still open.
        EXPECT_EQ(t.clube(QStringLiteral("select count(*) from HISTORICO_FILA where SAIDA_QUADRA is not null")).rows[0][0].toInt(), 2);
        fila = leitorFila::Le(*DM, 10);
        // Assigning the queue replaced the list the earlier pointers led into, so the court is
        // looked up again.
        dois = quadra(fila, 102);
        ASSERT_TRUE(dois);
        EXPECT_FALSE(dois->ocupada);
        EXPECT_TRUE(dois->nomes.isEmpty());
        EXPECT_TRUE(dois->categoria.isEmpty());
    }
}

TEST(HistoricoFila, OnlyTheLatestGameOfACourtIsOnIt)
{
    // A court released by another program leaves its game open in the history; the next game
    // on that court is the one the reader shows, and the one its release ends.
    QuadroDeTeste t;
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    f.Inclui_Nome(true, 1001, QStringLiteral("SÓCIO 1001"), QStringLiteral("7"), QStringLiteral("Sozinho"), -1, &f);
    SemExecutor sem;
    QuadroDeTeste::respondeQuadra(102, [] {});
    f.RealizaEntradaClick();
    // The first statement frees the court without the board, so the history row keeps a null
    // SAIDA_QUADRA. The second moves that game's start back, say from 10:05 to 10:04, so the next
    // game on the court is clearly the later one. Only one history row exists at this point, so no
    // filter is needed.
    t.executaClube({"update SRRESERVAS set TIPORESERVA = 9",
                    "update HISTORICO_FILA set ENTRADA_QUADRA = dateadd(-1 minute to ENTRADA_QUADRA)"});
    f.Inclui_Nome(true, 1002, QStringLiteral("SÓCIO 1002"), QStringLiteral("8"), QStringLiteral("Individual"), -1, &f);
    f.RealizaEntradaClick();
    const FilaDoLocal fila = leitorFila::Le(*DM, 10);
    const SituacaoQuadra *dois = quadra(fila, 102);
    ASSERT_TRUE(dois);
    // 1001's row also names court 102 and has no end, so the reader has to choose by the time of
    // entry rather than list both names.
    EXPECT_EQ(dois->nomes, QStringList{QStringLiteral("SÓCIO 1002")});
    EXPECT_EQ(dois->categoria, QStringLiteral("Individual"));

    // Its release ends that game only: when the older one ended is not known.
    QuadroDeTeste::respondeQuadra(102, [] {});
    f.RegistraSadadeQuadra1Click();
    const fb::ResultSet h = t.clube(QStringLiteral("select MATRICULA, SAIDA_QUADRA from HISTORICO_FILA order by MATRICULA"));
    ASSERT_EQ(h.rows.size(), 2u);
    EXPECT_TRUE(h.rows[0][1].isNull());
    EXPECT_FALSE(h.rows[1][1].isNull());
}

TEST(HistoricoFila, LimitsAreReplacedPerLocation)
{
    QuadroDeTeste t;
    // The form itself is not used here, but the board is opened before the first use of *DM.
    t.abre();
    ASSERT_TRUE(GravaLimitesTempo(*DM, 10, {{QStringLiteral("DUPLA"), 40}, {QStringLiteral("Individual"), 0},
                                            {QStringLiteral("Sozinho"), 20}}));
    ASSERT_TRUE(GravaLimitesTempo(*DM, 20, {{QStringLiteral("DUPLA"), 90}}));
    // The "Individual" limit saved as 0 does not come back: a kind without a limit is absent from
    // the map.
    EXPECT_EQ(LeLimitesTempo(*DM, 10), (QMap<QString, int>{{QStringLiteral("DUPLA"), 40}, {QStringLiteral("Sozinho"), 20}}));
    ASSERT_TRUE(GravaLimitesTempo(*DM, 10, {{QStringLiteral("Sozinho"), 25}}));
    EXPECT_EQ(LeLimitesTempo(*DM, 10), (QMap<QString, int>{{QStringLiteral("Sozinho"), 25}}));
    // An empty list clears the location's limits, while location 20 keeps its 90.
    ASSERT_TRUE(GravaLimitesTempo(*DM, 10, {}));
    EXPECT_TRUE(LeLimitesTempo(*DM, 10).isEmpty());
    EXPECT_EQ(LeLimitesTempo(*DM, 20), (QMap<QString, int>{{QStringLiteral("DUPLA"), 90}}));
    EXPECT_EQ(TiposDeJogo(), (QStringList{QStringLiteral("DUPLA"), QStringLiteral("Individual"), QStringLiteral("Sozinho")}));
}

TEST(HistoricoFila, WithoutItTheBoardWorksAndItsFunctionsSaySo)
{
    // A database where this user may not write the history (or where it could not be added).
    QuadroDeTeste t;
    TFrmFilaEventos &f = t.abre();
    ASSERT_TRUE(DM->ExisteHistoricoFila);
    // The flag is turned off after the board has opened and before anything is queued. The table
    // itself still exists, so the count of 0 below shows that nothing was written to it.
    DM->ExisteHistoricoFila = false;
    t.seleciona(10);
    f.Inclui_Nome(true, 1001, QStringLiteral("SÓCIO 1001"), QStringLiteral("7"), QStringLiteral("DUPLA"), -1, &f);
    SemExecutor sem;
    QuadroDeTeste::respondeQuadra(102, [] {});
    f.RealizaEntradaClick();
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")).rows[0][0].toInt(), 1);
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from HISTORICO_FILA")).rows[0][0].toInt(), 0);

    // Earlier messages are dropped so that the comparison below covers just the two clicks: one
    // message from each, and nothing else.
    t.m.dialogos.pedidos.clear();
    f.TemposDeJogo1Click();
    f.Estatisticas1Click();
    EXPECT_EQ(t.m.dialogos.textos(), (QStringList{historicoFila::MensagemSemHistorico(), historicoFila::MensagemSemHistorico()}));
}
