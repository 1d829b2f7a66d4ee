// The wait model on tables of courts and queues, and the expected lengths read from limits and
// history on a real club database.

#include "data/fila/EstimativaEspera.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <gtest/gtest.h>

using estimativaEspera::DuracoesPorTipo;
using estimativaEspera::EsperaDaEquipe;
using testing_support::ModuloDados;

namespace {

const QDateTime kAgora(QDate(2026, 3, 4), QTime(10, 0));

SituacaoQuadra livre(int codigo)
{
    SituacaoQuadra q;
    q.codigo = codigo;
    return q;
}

// Occupied since `desde` minutes before now (< 0: when is not known) by a game of `categoria`.
SituacaoQuadra ocupada(int codigo, int desde, const QString &categoria)
{
    SituacaoQuadra q;
    q.codigo = codigo;
    q.ocupada = true;
    if (desde >= 0)
        q.ocupacao = kAgora.addSecs(-60 * desde);
    q.categoria = categoria;
    return q;
}

// One entry per word of `entradas`: its kind's letter (D DUPLA, I Individual, S Sozinho,
// anything else a kind without a length) and its team ("D1 D1 I2": a team of two, then one).
QList<EntradaDaFila> fila(const char *entradas)
{
    QList<EntradaDaFila> fila;
    int codigo = 100;
    for (const QString &palavra : QString::fromLatin1(entradas).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        EntradaDaFila e;
        e.codigo = ++codigo;
        e.equipe = palavra.mid(1);
        const QChar tipo = palavra.at(0);
        e.categoria = tipo == QLatin1Char('D')   ? QStringLiteral("DUPLA")
                      : tipo == QLatin1Char('I') ? QStringLiteral("Individual")
                      : tipo == QLatin1Char('S') ? QStringLiteral("Sozinho")
                                                 : QStringLiteral("Aula");
        fila.append(e);
    }
    return fila;
}

struct Esperado {
    int minutos;
    bool livre;
};

struct Caso {
    const char *nome;
    QList<SituacaoQuadra> quadras;
    const char *fila;
    QList<Esperado> esperado;
};

TEST(EstimativaEspera, EachTeamTakesTheEarliestFreeCourtInQueueOrder)
{
    // DUPLA 60, Individual 45, Sozinho 30; other kinds the default, 50 here.
    DuracoesPorTipo duracoes;
    duracoes.minutos = {{QStringLiteral("DUPLA"), 60}, {QStringLiteral("Individual"), 45}, {QStringLiteral("Sozinho"), 30}};
    duracoes.padrao = 50;
    const Caso casos[] = {
        {"FreeCourtsNow", {livre(1), livre(2)}, "D1 I2 S3", {{0, true}, {0, true}, {45, false}}},
        {"AllBusy", {ocupada(1, 30, "DUPLA"), ocupada(2, 10, "Individual")}, "D1 I2 D3", {{30, false}, {35, false}, {80, false}}},
        {"FreeAndBusyMixed", {ocupada(1, 50, "DUPLA"), livre(2)}, "D1 D2 D3", {{0, true}, {10, false}, {60, false}}},
        // Past its expected end: any moment now, yet not free; the next team waits a game more.
        {"OvertimeGame", {ocupada(1, 95, "DUPLA")}, "D1 I2", {{0, false}, {60, false}}},
        // A game the history does not know: the default length; an unknown start: half a game.
        {"UnknownKindOfGame", {ocupada(1, 20, "")}, "D1", {{30, false}}},
        {"UnknownStart", {ocupada(1, -1, "Individual")}, "D1", {{23, false}}},
        // A team of many entries still takes one court; more teams than courts wait in turn.
        {"MoreTeamsThanCourts", {livre(1)}, "D1 D1 D1 D1 I2 I2 S3", {{0, true}, {60, false}, {105, false}}},
        // A team's entry apart from the rest of its team goes with it, at its first place.
        {"TeamSplitInQueue", {ocupada(1, 0, "Sozinho")}, "S1 D2 S1", {{30, false}, {60, false}}},
        {"KindWithoutLength", {livre(1)}, "A1 D2", {{0, true}, {50, false}}},
        {"NoCourts", {}, "D1 I2", {{-1, false}, {-1, false}}},
        {"NobodyWaits", {livre(1)}, "", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<EsperaDaEquipe> esperas = estimativaEspera::Estima(c.quadras, fila(c.fila), duracoes, kAgora);
        ASSERT_EQ(esperas.size(), c.esperado.size());
        for (qsizetype i = 0; i < esperas.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(esperas[i].posicao, i + 1);
            EXPECT_EQ(esperas[i].minutos, c.esperado[i].minutos);
            EXPECT_EQ(esperas[i].quadraLivre, c.esperado[i].livre);
        }
    }
}

TEST(EstimativaEspera, TeamsCarryTheirEntriesAndKind)
{
    const QList<EsperaDaEquipe> esperas = estimativaEspera::Estima({livre(1)}, fila("S1 D2 S1 D3"), {}, kAgora);
    ASSERT_EQ(esperas.size(), 3);
    EXPECT_EQ(esperas[0].equipe, QStringLiteral("1"));
    EXPECT_EQ(esperas[0].inscricoes, (QList<int>{101, 103}));
    EXPECT_EQ(esperas[1].categoria, QStringLiteral("DUPLA"));
    EXPECT_EQ(esperas[2].inscricoes, (QList<int>{104}));
    // Without a known length every game is the stated default.
    EXPECT_EQ(esperas[1].minutos, estimativaEspera::kMinutosPadrao);
}

TEST(EstimativaEspera, TextSaysNowOnlyForAFreeCourt)
{
    const struct {
        int minutos;
        bool livre;
        const char *texto;
    } casos[] = {
        {-1, false, ""}, {0, true, "agora"}, {0, false, "≈ 1 min"}, {25, false, "≈ 25 min"},
        {59, false, "≈ 59 min"}, {60, false, "≈ 1 h 00 min"}, {125, false, "≈ 2 h 05 min"},
    };
    for (const auto &c : casos) {
        EsperaDaEquipe e;
        e.minutos = c.minutos;
        e.quadraLivre = c.livre;
        EXPECT_EQ(estimativaEspera::Texto(e), QString::fromUtf8(c.texto)) << c.minutos;
    }
}

TEST(EstimativaEspera, Median)
{
    EXPECT_EQ(estimativaEspera::Mediana({}), 0);
    EXPECT_EQ(estimativaEspera::Mediana({7}), 7);
    EXPECT_EQ(estimativaEspera::Mediana({30, 10, 20}), 20);
    EXPECT_EQ(estimativaEspera::Mediana({40, 10, 30, 20}), 25);
    EXPECT_EQ(estimativaEspera::Mediana({1, 2}), 2);
}

// The expected lengths on a club database with a hand-made history of location 10.
class DuracoesEsperadas : public testing_support::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>(GetParam());
        m->configuraPadrao();
        ASSERT_TRUE(m->inicia().Configuracoes_realizadas);
    }
    void executa(const QString &sql)
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(sql);
        q.ExecSQL();
    }
    // A game of `membros` entries on `quadra`, begun `diasAtras` days before now, `minutos` long
    // (< 0: still on court).
    void jogo(int evento, int quadra, const QString &categoria, int diasAtras, int minutos, int membros = 1)
    {
        TFDQueryLegado q(&m->clubeDireto());
        q.setCommandtext(QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO, NOME, EQUIPE, CATEGORIA, ENTRADA_FILA, "
                                        "QUADRA, ENTRADA_QUADRA, SAIDA_QUADRA) values (?, ?, 'SÓCIO', 'E', ?, ?, ?, ?, ?)"));
        const QDateTime inicio = kAgora.addDays(-diasAtras).addSecs(-3600 - 60 * ++jogos);
        for (int i = 0; i < membros; ++i) {
            q.Params(0).AsInteger(++inscricao);
            q.Params(1).AsInteger(evento);
            q.Params(2).AsString(categoria);
            q.Params(3).AsDateTime(inicio.addSecs(-600));
            q.Params(4).AsInteger(quadra);
            q.Params(5).AsDateTime(inicio);
            if (minutos >= 0)
                q.Params(6).AsDateTime(inicio.addSecs(60 * minutos));
            else
                q.Params(6).Clear();
            q.ExecSQL();
        }
    }
    DuracoesPorTipo le(int evento) { return estimativaEspera::LeDuracoes(*m->dm, evento, kAgora); }

    std::unique_ptr<ModuloDados> m;
    int inscricao = 0;
    int jogos = 0;
};

TEST_P(DuracoesEsperadas, LimitFirstThenMedianOfFinishedGamesOfTheLast90DaysThenDefault)
{
    // Nothing known yet: the stated default for every kind.
    DuracoesPorTipo d = le(10);
    EXPECT_TRUE(d.minutos.isEmpty());
    EXPECT_EQ(d.Para(QStringLiteral("DUPLA")), estimativaEspera::kMinutosPadrao);

    jogo(10, 101, QStringLiteral("DUPLA"), 1, 50, 4);
    jogo(10, 101, QStringLiteral("DUPLA"), 10, 70, 4);
    jogo(10, 102, QStringLiteral("DUPLA"), 89, 90, 2);
    // A game of two is one game: counted per member, the median would be 42.
    jogo(10, 102, QStringLiteral("Individual"), 2, 40);
    jogo(10, 103, QStringLiteral("Individual"), 3, 44, 2);
    jogo(10, 103, QStringLiteral("Individual"), 4, 30);
    // Outside: begun before the window, still on court, another location's.
    jogo(10, 101, QStringLiteral("Individual"), 91, 200, 3);
    jogo(10, 102, QStringLiteral("Individual"), 0, -1, 2);
    jogo(20, 201, QStringLiteral("Sozinho"), 1, 15);

    d = le(10);
    EXPECT_EQ(d.minutos.value(QStringLiteral("DUPLA")), 70);
    EXPECT_EQ(d.minutos.value(QStringLiteral("Individual")), 40);
    EXPECT_FALSE(d.minutos.contains(QStringLiteral("Sozinho")));
    // A kind without games of its own: the median of all of the location's (30 40 44 50 70 90).
    EXPECT_EQ(d.Para(QStringLiteral("Sozinho")), 47);
    EXPECT_EQ(le(20).minutos.value(QStringLiteral("Sozinho")), 15);

    // The location's limit, where set, wins over its history.
    executa(QStringLiteral("insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'DUPLA', 45)"));
    executa(QStringLiteral("insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'Sozinho', 25)"));
    d = le(10);
    EXPECT_EQ(d.minutos.value(QStringLiteral("DUPLA")), 45);
    EXPECT_EQ(d.minutos.value(QStringLiteral("Individual")), 40);
    EXPECT_EQ(d.minutos.value(QStringLiteral("Sozinho")), 25);
}

TEST_P(DuracoesEsperadas, TheCacheReadsTheHistoryAgainOnlyAfterAWhileAndTheLimitsEveryTime)
{
    estimativaEspera::CacheDuracoes cache;
    jogo(10, 101, QStringLiteral("DUPLA"), 1, 50);
    EXPECT_EQ(cache.Le(*m->dm, 10, kAgora).Para(QStringLiteral("DUPLA")), 50);
    jogo(10, 101, QStringLiteral("DUPLA"), 1, 80);
    jogo(10, 101, QStringLiteral("DUPLA"), 1, 90);
    executa(QStringLiteral("insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'Sozinho', 25)"));
    const DuracoesPorTipo cedo = cache.Le(*m->dm, 10, kAgora.addSecs(60));
    EXPECT_EQ(cedo.Para(QStringLiteral("DUPLA")), 50);
    EXPECT_EQ(cedo.Para(QStringLiteral("Sozinho")), 25);
    EXPECT_EQ(cache.Le(*m->dm, 10, kAgora.addSecs(60 + estimativaEspera::CacheDuracoes::kValidadeSegundos))
                  .Para(QStringLiteral("DUPLA")),
              80);
    // Another location is a read of its own, and leaves the first one's kept: a station going
    // back and forth between two locations reads each history once in a while.
    EXPECT_EQ(cache.Le(*m->dm, 20, kAgora.addSecs(700)).Para(QStringLiteral("DUPLA")), estimativaEspera::kMinutosPadrao);
    jogo(10, 101, QStringLiteral("DUPLA"), 1, 100);
    jogo(10, 101, QStringLiteral("DUPLA"), 1, 110);
    EXPECT_EQ(cache.Le(*m->dm, 10, kAgora.addSecs(720)).Para(QStringLiteral("DUPLA")), 80);
    cache.Esquece();
    EXPECT_EQ(cache.Le(*m->dm, 10, kAgora.addSecs(720)).Para(QStringLiteral("DUPLA")), 90);
}

INSTANTIATE_FOR_BACKENDS(DuracoesEsperadas);

} // namespace
