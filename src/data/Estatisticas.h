#pragma once
// The statistics of a location over a period, from the queue history (HISTORICO_FILA):
// court occupation by weekday and hour, games per day by kind, the wait from entering the
// queue to going on court, and the share of games that ran past their play-time limit.
//
// What counts, and how:
// - A game is the rows of one court entry: the same location, court and ENTRADA_QUADRA; its
//   kind is the entries' CATEGORIA. A game belongs to the period when it started in it: from
//   `de` 00:00 (inclusive) to the day after `ate` 00:00 (exclusive).
// - Occupation: the time courts were in use, each finished game's time from ENTRADA_QUADRA
//   to SAIDA_QUADRA split across the clock hours it covers (a game from 10:40 to 12:10 gives
//   20 minutes to 10 h, 60 to 11 h and 10 to 12 h, on the weekday of each hour). Games still
//   on court, or released before they started, add no time.
// - Wait: per queue entry that went on court in the period, ENTRADA_QUADRA − ENTRADA_FILA in
//   whole minutes (rounded down; never below 0). Entries whose queue time is not known
//   (made where the history was not kept) have no wait. The median and the 90th percentile of a day
//   are nearest-rank values: the smallest wait that at least half (90 %) of the day's entries
//   did not exceed.
// - Time exceeded: among the finished games that had a limit when they started
//   (LIMITE_MINUTOS), those that lasted longer than the limit.
//
// Both statements are aggregates; the rows they return are already grouped (by clock hour
// and kind, by day and minute of wait), and only these groups are summed here.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

class TDM;

namespace estatisticas {

// Weekdays as the database counts them: 0 Sunday to 6 Saturday.
constexpr int kDiasDaSemana = 7;
constexpr int kHorasDoDia = 24;

struct JogosDoDia {
    QDate dia;
    QMap<QString, int> porTipo; // kind -> games; kinds without games are absent
    int total = 0;
};

struct EsperaDoDia {
    QDate dia;
    int entradas = 0;
    int mediana = 0;     // minutes
    int percentil90 = 0; // minutes
};

// Entries whose wait was from `deMinutos` to `ateMinutos` (inclusive; -1: no upper bound).
struct FaixaDeEspera {
    int deMinutos = 0;
    int ateMinutos = -1;
    int entradas = 0;
};

struct ExcessoDoTipo {
    QString tipo;
    int comLimite = 0; // finished games that had a limit
    int excedidos = 0; // of these, the ones that ran past it
};

struct Estatisticas {
    int evento = 0;
    QDate de;
    QDate ate;
    // Milliseconds of court time by weekday (0 Sunday) and hour of the day.
    std::array<std::array<qint64, kHorasDoDia>, kDiasDaSemana> ocupacao{};
    // The kinds the period's games had: the program's kinds first, in its order, then
    // others by name ("" for games without a kind).
    QStringList tipos;
    QList<JogosDoDia> jogosPorDia;          // every day of the period, in order
    QList<EsperaDoDia> esperaPorDia;        // the days on which some entry went on court
    QList<FaixaDeEspera> distribuicaoEspera; // the whole period, in fixed bands
    QList<ExcessoDoTipo> excessoPorTipo;    // kinds with limited finished games, in `tipos` order
    int entradasComEspera = 0;
    int jogos = 0;
};

// The report of `evento` from `de` to `ate` (both days included).
Estatisticas Calcula(TDM &dm, int evento, const QDate &de, const QDate &ate);

// The nearest-rank percentile of the waits counted in `porMinuto` (minutes -> entries):
// the smallest value whose cumulative count reaches ceil(total * percentual / 100). 0 when
// there is nothing counted.
int Percentil(const QMap<int, int> &porMinuto, int percentual);

// The bands of the distribution: 10 minutes wide up to 2 hours, then one open band.
QList<FaixaDeEspera> FaixasDeEspera();

namespace sql {
// The two aggregate statements, with the parameters :evento, :de and :ate (timestamps, :ate
// excluded). Games grouped by starting hour, ending hour and kind:
// HORA_INICIO, HORA_FIM, CATEGORIA, JOGOS, COM_LIMITE, EXCEDIDOS, MS_PRIMEIRA, MS_ULTIMA.
QString JogosPorHora();
// Entries that went on court, grouped by day and whole minutes of wait: DIA, MINUTOS, ENTRADAS.
QString EsperasPorMinuto();
} // namespace sql

} // namespace estatisticas
