#pragma once
// The draw's permutation: Fisher–Yates over a 64-bit Mersenne Twister seeded with a value that
// is recorded, so that any draw can be reproduced from its seed.

#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <functional>

namespace permutacao {

// A seed from the operating system's random source (getrandom), never from the clock.
quint64 sementeDoSistema();
// Test seam: the next seeds come from this function; an empty function returns to the system.
void substituiSemente(std::function<quint64()> fonte);
// What the draw uses: the replaced source in tests, the system's otherwise.
quint64 semente();

// Positions 1..n for n items, every permutation equally likely given a uniform seed:
// result[i] is the position of the i-th item. The same seed gives the same positions.
QVector<int> posicoes(int n, quint64 semente);

// Positions 1..n drawn per team: `equipes` holds each entry's team text in entry order. The
// teams (an entry without a team text is a team of its own) get a uniform random order, each
// with the same chance whatever its size, and the entries are numbered team by team, a team's
// entries consecutive and in entry order. Texts that differ only by trailing blanks name one
// team, as the database compares them. With no team of more than one entry this is
// posicoes(n, semente).
QVector<int> posicoesPorEquipe(const QStringList &equipes, quint64 semente);

} // namespace permutacao
