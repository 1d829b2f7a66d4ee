#pragma once
// What the court grid says about one court: "LIVRE", the start time, or, where the location
// limits the game's kind, the start, the time played and the time left or the time over.
// Widget-free, so the grid and anything else showing courts word it the same way.

#include "data/LeitorFila.h"

#include <QDateTime>
#include <QString>

struct TextoQuadra {
    QString texto;          // lines separated by '\n'
    bool comLimite = false; // the text has the play-time lines
    bool excedido = false;  // played past the limit: the grid highlights it
};

// The court as seen at `agora`.
TextoQuadra DescreveQuadra(const SituacaoQuadra &quadra, const QDateTime &agora);
