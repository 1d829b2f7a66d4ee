// The statistics on a club with a hand-made queue history: every number of every table.

#include "common/Csv.h"
#include "data/Estatisticas.h"
#include "data/TabelasEstatisticas.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

struct Entrada {
    int evento;
    int quadra;
    const char *categoria; // nullptr: none
    const char *fila;      // nullptr: made where the history is not kept
    const char *entrada;   // nullptr: still waiting
    const char *saida;     // nullptr: still on court
    int limite;            // 0: none
};

// Monday 2 to Wednesday 4 March 2026, location 10, and what lies just outside.
const Entrada kHistorico[] = {
    // Mon 10:40-12:10, DUPLA, limit 60: 90 min, past it. Waits 10 and 10.
    {10, 101, "DUPLA", "2026-03-02 10:30:00", "2026-03-02 10:40:00", "2026-03-02 12:10:00", 60},
    {10, 101, "DUPLA", "2026-03-02 10:30:00", "2026-03-02 10:40:00", "2026-03-02 12:10:00", 60},
    // Mon 10:05-12:59 on another court, DUPLA, limit 60: past it. Same clock hours as the
    // first, so both fall in one group. Wait 15.
    {10, 103, "DUPLA", "2026-03-02 09:50:00", "2026-03-02 10:05:00", "2026-03-02 12:59:00", 60},
    // Mon 10:50-11:20, Individual, limit 45: 30 min. Waits 0 (30 s) and 25.
    {10, 102, "Individual", "2026-03-02 10:49:30", "2026-03-02 10:50:00", "2026-03-02 11:20:00", 45},
    {10, 102, "Individual", "2026-03-02 10:25:00", "2026-03-02 10:50:00", "2026-03-02 11:20:00", 45},
    // Tue 23:30 to Wed 00:45, Sozinho, no limit. Wait 61 min 59 s.
    {10, 101, "Sozinho", "2026-03-03 22:28:01", "2026-03-03 23:30:00", "2026-03-04 00:45:00", 0},
    // Wed 09:00-09:45, DUPLA, limit 45: exactly the limit, not past it. Waits 1, 2, 3, 40.
    {10, 101, "DUPLA", "2026-03-04 08:59:00", "2026-03-04 09:00:00", "2026-03-04 09:45:00", 45},
    {10, 101, "DUPLA", "2026-03-04 08:58:00", "2026-03-04 09:00:00", "2026-03-04 09:45:00", 45},
    {10, 101, "DUPLA", "2026-03-04 08:57:00", "2026-03-04 09:00:00", "2026-03-04 09:45:00", 45},
    {10, 101, "DUPLA", "2026-03-04 08:20:00", "2026-03-04 09:00:00", "2026-03-04 09:45:00", 45},
    // Wed 09:10, Individual, limit 45, still on court: a game, no court time, not judged.
    {10, 102, "Individual", "2026-03-04 09:03:00", "2026-03-04 09:10:00", nullptr, 45},
    {10, 102, "Individual", "2026-03-04 09:03:00", "2026-03-04 09:10:00", nullptr, 45},
    // Wed 15:00-15:20, a kind of the club's own, no limit; entered a minute after it went
    // on court (another station's clock): wait 0.
    {10, 102, "Aula \"livre\", 1h", "2026-03-04 15:01:00", "2026-03-04 15:00:00", "2026-03-04 15:20:00", 0},
    // Made by another program: a game of its own, without a wait.
    {10, 103, "Sozinho", nullptr, "2026-03-03 08:00:00", "2026-03-03 08:30:00", 0},
    // Still waiting: no wait yet.
    {10, 0, "DUPLA", "2026-03-04 10:00:00", nullptr, nullptr, 0},
    // Outside: the day before, the first moment after, another location.
    {10, 101, "DUPLA", "2026-03-01 23:00:00", "2026-03-01 23:59:59", "2026-03-02 00:30:00", 60},
    {10, 101, "DUPLA", "2026-03-04 23:00:00", "2026-03-05 00:00:00", "2026-03-05 01:00:00", 60},
    {20, 201, "DUPLA", "2026-03-03 09:00:00", "2026-03-03 10:00:00", "2026-03-03 11:00:00", 60},
};

QDateTime momento(const char *texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void gravaHistorico(ModuloDados &m)
{
    TFDQueryLegado q(&m.clubeDireto());
    q.setCommandtext(QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO, MATRICULA, NOME, EQUIPE, CATEGORIA,"
                                    " ENTRADA_FILA, QUADRA, ENTRADA_QUADRA, SAIDA_QUADRA, LIMITE_MINUTOS)"
                                    " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int inscricao = 0;
    for (const Entrada &e : kHistorico) {
        ++inscricao;
        q.Params(0).AsInteger(inscricao);
        q.Params(1).AsInteger(e.evento);
        q.Params(2).AsInteger(1000 + inscricao);
        q.Params(3).AsString(QStringLiteral("SÓCIO %1").arg(inscricao));
        q.Params(4).AsString(QString::fromLatin1(e.entrada ? e.entrada : "fila"));
        if (e.categoria)
            q.Params(5).AsString(QString::fromUtf8(e.categoria));
        else
            q.Params(5).Clear();
        if (e.fila)
            q.Params(6).AsDateTime(momento(e.fila));
        else
            q.Params(6).Clear();
        if (e.quadra)
            q.Params(7).AsInteger(e.quadra);
        else
            q.Params(7).Clear();
        if (e.entrada)
            q.Params(8).AsDateTime(momento(e.entrada));
        else
            q.Params(8).Clear();
        if (e.saida)
            q.Params(9).AsDateTime(momento(e.saida));
        else
            q.Params(9).Clear();
        if (e.limite)
            q.Params(10).AsInteger(e.limite);
        else
            q.Params(10).Clear();
        q.ExecSQL();
    }
}

class Estatisticas : public testing_support::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m = std::make_unique<ModuloDados>(GetParam());
        m->configuraPadrao();
        ASSERT_TRUE(m->inicia().Configuracoes_realizadas);
        gravaHistorico(*m);
    }
    estatisticas::Estatisticas calcula(QDate de, QDate ate) { return estatisticas::Calcula(*m->dm, 10, de, ate); }

    std::unique_ptr<ModuloDados> m;
};

const QDate kSegunda(2026, 3, 2);
const QDate kQuarta(2026, 3, 4);

QList<QStringList> linhas(std::initializer_list<std::initializer_list<const char *>> tabela)
{
    QList<QStringList> l;
    for (const auto &linha : tabela) {
        QStringList campos;
        for (const char *c : linha)
            campos << QString::fromUtf8(c);
        l << campos;
    }
    return l;
}

} // namespace

TEST_P(Estatisticas, EveryTableHoldsTheNumbersOfTheKnownHistory)
{
    const estatisticas::Estatisticas e = calcula(kSegunda, kQuarta);

    const estatisticas::Tabela jogos = estatisticas::TabelaJogosPorDia(e);
    EXPECT_EQ(jogos.titulos, QStringList({"Dia", "DUPLA", "Individual", "Sozinho", "Aula \"livre\", 1h", "Total"}));
    EXPECT_EQ(jogos.linhas, linhas({{"02/03/2026", "2", "1", "0", "0", "3"},
                                    {"03/03/2026", "0", "0", "2", "0", "2"},
                                    {"04/03/2026", "1", "1", "0", "1", "3"}}));

    // Nearest rank: Monday [0 10 10 15 25], Tuesday [61], Wednesday [0 1 2 3 7 7 40].
    const estatisticas::Tabela espera = estatisticas::TabelaEsperaPorDia(e);
    EXPECT_EQ(espera.linhas, linhas({{"02/03/2026", "5", "10", "25"},
                                     {"03/03/2026", "1", "61", "61"},
                                     {"04/03/2026", "7", "3", "40"}}));

    const estatisticas::Tabela faixas = estatisticas::TabelaDistribuicaoEspera(e);
    ASSERT_EQ(faixas.linhas.size(), 13);
    EXPECT_EQ(faixas.linhas.mid(0, 3), linhas({{"0–9", "7", "53,8"}, {"10–19", "3", "23,1"}, {"20–29", "1", "7,7"}}));
    EXPECT_EQ(faixas.linhas[4], QStringList({"40–49", "1", "7,7"}));
    EXPECT_EQ(faixas.linhas[6], QStringList({"60–69", "1", "7,7"}));
    EXPECT_EQ(faixas.linhas[12], QStringList({"120 ou mais", "0", "0,0"}));
    int contadas = 0;
    for (const QStringList &l : faixas.linhas)
        contadas += l[1].toInt();
    EXPECT_EQ(contadas, 13);

    // Only finished games with a limit are judged; lasting exactly the limit is not past it.
    const estatisticas::Tabela excesso = estatisticas::TabelaTempoExcedido(e);
    EXPECT_EQ(excesso.linhas, linhas({{"DUPLA", "3", "2", "66,7"}, {"Individual", "1", "0", "0,0"}, {"Total", "4", "2", "50,0"}}));

    // Court minutes by hour (lines) and weekday (columns, Sunday first).
    const estatisticas::Tabela ocupacao = estatisticas::TabelaOcupacao(e);
    EXPECT_EQ(ocupacao.titulos, QStringList({"Hora", "Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"}));
    ASSERT_EQ(ocupacao.linhas.size(), 24);
    const struct {
        int hora;
        std::initializer_list<const char *> minutos;
    } celulas[] = {
        {0, {"00:00", "0", "0", "0", "45", "0", "0", "0"}},   // the game from Tuesday night
        {8, {"08:00", "0", "0", "30", "0", "0", "0", "0"}},   // no queue time, still court time
        {9, {"09:00", "0", "0", "0", "45", "0", "0", "0"}},
        {10, {"10:00", "0", "85", "0", "0", "0", "0", "0"}},  // 20 + 55 + 10
        {11, {"11:00", "0", "140", "0", "0", "0", "0", "0"}}, // 60 + 60 + 20
        {12, {"12:00", "0", "69", "0", "0", "0", "0", "0"}},  // 10 + 59
        {15, {"15:00", "0", "0", "0", "20", "0", "0", "0"}},
        {23, {"23:00", "0", "0", "30", "0", "0", "0", "0"}},
    };
    qint64 total = 0;
    for (const auto &c : celulas) {
        QStringList esperada;
        for (const char *t : c.minutos)
            esperada << QString::fromUtf8(t);
        EXPECT_EQ(ocupacao.linhas[c.hora], esperada) << c.hora;
    }
    for (const auto &dia : e.ocupacao)
        for (qint64 ms : dia)
            total += ms;
    EXPECT_EQ(total, (45 + 30 + 45 + 85 + 140 + 69 + 20 + 30) * 60000);
}

TEST_P(Estatisticas, APeriodHoldsTheGamesThatStartedFromItsFirstDayToTheEndOfItsLast)
{
    const struct {
        const char *caso;
        QDate de, ate;
        int jogos;
        int entradas;
        int dias;
    } casos[] = {
        {"the three days", kSegunda, kQuarta, 8, 13, 3},
        {"one day, a game ending the next day", QDate(2026, 3, 3), QDate(2026, 3, 3), 2, 1, 1},
        {"the Sunday before, to its last second", QDate(2026, 3, 1), QDate(2026, 3, 1), 1, 1, 1},
        {"the Thursday after, from its first moment", QDate(2026, 3, 5), QDate(2026, 3, 5), 1, 1, 1},
        {"a week with nothing", QDate(2026, 2, 1), QDate(2026, 2, 7), 0, 0, 7},
        {"the end before the start", kQuarta, kSegunda, 0, 0, 0},
    };
    for (const auto &c : casos) {
        const estatisticas::Estatisticas e = calcula(c.de, c.ate);
        EXPECT_EQ(e.jogos, c.jogos) << c.caso;
        EXPECT_EQ(e.entradasComEspera, c.entradas) << c.caso;
        EXPECT_EQ(e.jogosPorDia.size(), c.dias) << c.caso;
    }
    // The night game counts whole on the day it started, its minutes on the weekday they
    // were played.
    const estatisticas::Estatisticas terca = calcula(QDate(2026, 3, 3), QDate(2026, 3, 3));
    EXPECT_EQ(terca.ocupacao[2][23], 30 * 60000);
    EXPECT_EQ(terca.ocupacao[3][0], 45 * 60000);
    // Without limited games there is no share to show.
    EXPECT_TRUE(estatisticas::TabelaTempoExcedido(terca).linhas.isEmpty());
}

INSTANTIATE_FOR_BACKENDS(Estatisticas);

TEST(EstatisticasPercentil, IsTheSmallestWaitThatTheShareOfEntriesDidNotExceed)
{
    const struct {
        const char *caso;
        QMap<int, int> porMinuto;
        int mediana;
        int p90;
    } casos[] = {
        {"nothing", {}, 0, 0},
        {"one entry", {{7, 1}}, 7, 7},
        {"two: the lower middle", {{3, 1}, {9, 1}}, 3, 9},
        {"ten: the 9th for the 90th", {{1, 5}, {2, 4}, {30, 1}}, 1, 2},
        {"eleven: the 6th and the 10th", {{1, 5}, {2, 4}, {30, 2}}, 2, 30},
        {"all alike", {{12, 40}}, 12, 12},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(estatisticas::Percentil(c.porMinuto, 50), c.mediana) << c.caso;
        EXPECT_EQ(estatisticas::Percentil(c.porMinuto, 90), c.p90) << c.caso;
    }
}

TEST(EstatisticasCsv, QuotesAreDoubledAndTheFileIsWindows1252WithCrLf)
{
    estatisticas::Tabela t;
    t.titulos << QStringLiteral("Dia") << QStringLiteral("Aula \"livre\", 1h");
    t.linhas << QStringList{QStringLiteral("02/03/2026"), QStringLiteral("Terça\nnoite")};
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("jogos.csv"));
    ASSERT_TRUE(csv::Grava(caminho, t.ParaCsv()));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"Dia\",\"Aula \"\"livre\"\", 1h\"\r\n\"02/03/2026\",\"Ter\xe7" "a\nnoite\"\r\n"));
    EXPECT_FALSE(csv::Grava(pasta.filePath(QStringLiteral("falta/jogos.csv")), t.ParaCsv()));
}
