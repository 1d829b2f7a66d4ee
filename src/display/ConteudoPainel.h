#pragma once
// What the public display shows of a location, as plain values: its name, the waiting queue
// cut into teams, and the texts of each occupied court's time on court.

#include "data/LeitorFila.h"
#include "data/fila/EstimativaEspera.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TDM;

namespace painelPublico {

// One team of the queue: its entries, in queue order.
struct EquipeNaFila {
    QString equipe;
    QString categoria;
    QList<EntradaDaFila> membros;
};

// The queue's teams, each once, in the order of each team's first entry; a team's entries in
// queue order. A team is every entry with the same team text, even apart in the queue;
// entries without a team text go together, as the court entry sends them.
QList<EquipeNaFila> EquipesDaFila(const QList<EntradaDaFila> &entradas);

// Minutes as "H:MM".
QString HorasMinutos(int minutos);

// The time of an occupied court at `agora`: "Jogando H:MM", and "Restam H:MM" or
// "Excedido H:MM" when the game's kind has a limit (empty otherwise).
struct TempoNaQuadra {
    QString jogando;
    QString restante;
    bool excedido = false;
};
TempoNaQuadra TempoDaQuadra(const SituacaoQuadra &quadra, const QDateTime &agora);

// One reading of the location for the display.
struct LeituraPainel {
    QString descricao; // empty when there is no such location
    FilaDoLocal fila;
    // The expected length of each kind of game, for the waits.
    estimativaEspera::DuracoesPorTipo duracoes;
};
// Reads the location's name, queue, courts and expected lengths on the club database (the
// lengths' history part through `cache` when given); throws what the reads throw (a lost
// server among them).
LeituraPainel Le(TDM &dm, int evento, estimativaEspera::CacheDuracoes *cache = nullptr);

// A team called to a court.
struct Chamada {
    int quadra = 0;
    QString nomeQuadra; // "Quadra 2"
    QStringList nomes;
    friend bool operator==(const Chamada &, const Chamada &) = default;
};
// How a court is called: its description, "Quadra N" for one without (the reader's
// "Quadra: N").
QString NomeDaQuadra(const SituacaoQuadra &quadra);
// The courts taken between two reads (free before, or a game begun since), in the order of
// their codes.
QList<Chamada> ChamadasNovas(const QList<SituacaoQuadra> &antes, const QList<SituacaoQuadra> &depois);
// What is said: "Chamada para a Quadra 2: Ana, Bia e Caio."
QString TextoFalado(const Chamada &chamada);

} // namespace painelPublico
