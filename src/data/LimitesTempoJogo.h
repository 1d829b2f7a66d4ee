#pragma once
// The play time of each kind of game in a location, kept in the club database so every
// station agrees.

#include <QMap>
#include <QString>
#include <QStringList>

class TDM;

namespace limitesTempoJogo {

// The kinds of game, in the order the program shows them.
const QStringList &TiposDeJogo();

// The location's limits, kind -> minutes; a kind without a limit is absent.
QMap<QString, int> Le(TDM &dm, int evento);

// Replaces the location's limits in one write group (a kind absent or <= 0 has none). false,
// with the failure shown as for the other writes, when it did not commit.
bool Grava(TDM &dm, int evento, const QMap<QString, int> &limites);

} // namespace limitesTempoJogo

// The names the rest of the program uses.
inline const QStringList &TiposDeJogo() { return limitesTempoJogo::TiposDeJogo(); }
inline QMap<QString, int> LeLimitesTempo(TDM &dm, int evento) { return limitesTempoJogo::Le(dm, evento); }
inline bool GravaLimitesTempo(TDM &dm, int evento, const QMap<QString, int> &limites)
{
    return limitesTempoJogo::Grava(dm, evento, limites);
}
