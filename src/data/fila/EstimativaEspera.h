#pragma once
// The estimated wait of each team of a location's queue: a model of the courts as they stand
// (each occupied court frees at its game's start plus the expected length of its kind; teams
// in queue order take the earliest free court), and the expected lengths read from the play-time
// limits or the queue's history.

#include "data/LeitorFila.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class TDM;

namespace estimativaEspera {

// The length assumed for a kind with neither a limit nor a finished game in the window (and
// for a game whose kind is not known): an hour, the club's usual booking slot.
inline constexpr int kMinutosPadrao = 60;
// How far back the finished games are looked at.
inline constexpr int kDiasHistorico = 90;

// Expected minutes on court by kind of game.
struct DuracoesPorTipo {
    QMap<QString, int> minutos; // kind -> minutes (> 0)
    int padrao = kMinutosPadrao;
    // The kind's minutes, else `padrao`.
    int Para(const QString &categoria) const;
};

// One waiting team and its estimate.
struct EsperaDaEquipe {
    int posicao = 0; // 1 for the team that goes next
    QString equipe;
    QString categoria;      // its first entry's kind
    QList<int> inscricoes;  // its entries' codes, in queue order
    int minutos = -1;       // minutes until it goes on court; -1: the location has no court
    bool quadraLivre = false; // a court is free for it now
};

// The waiting teams in queue order, each with its estimate at `agora`. A team is every entry
// with the same team text (the court entry sends them together), placed at its first entry.
QList<EsperaDaEquipe> Estima(const QList<SituacaoQuadra> &quadras, const QList<EntradaDaFila> &entradas,
                             const DuracoesPorTipo &duracoes, const QDateTime &agora);

// The estimate's text: "agora" when a court is free for it, else "≈ 25 min" (hours above the
// hour: "≈ 1 h 05 min"); empty when there is none.
QString Texto(const EsperaDaEquipe &espera);

// The expected length of each kind in `evento`: the location's play-time limit when set, else
// the median length of that kind's finished games there whose game began within
// `kDiasHistorico` days before `agora`; a kind with neither is absent (it gets `padrao`, the
// median of all those games, or kMinutosPadrao without any). The defaults alone on a database
// without the history. On queries of its own.
DuracoesPorTipo LeDuracoes(TDM &dm, int evento, const QDateTime &agora);

// The same, the history's medians kept from one call to the next for a while (they move slowly
// and their read is the costly one), each location's apart, so a station that goes back and
// forth between locations does not read them again; the limits, which an operator changes,
// read every time.
class CacheDuracoes {
public:
    static constexpr int kValidadeSegundos = 600;
    DuracoesPorTipo Le(TDM &dm, int evento, const QDateTime &agora);
    void Esquece() { historicos_.clear(); }

private:
    struct Historico {
        QDateTime lidoEm;
        DuracoesPorTipo duracoes;
    };
    QHash<int, Historico> historicos_;
};

// The median of `valores` (the mean of the two middle ones for an even count, rounded); 0 for
// none.
int Mediana(QList<int> valores);

} // namespace estimativaEspera
