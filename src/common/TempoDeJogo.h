#pragma once
// How long a game has been on court and how it stands against its play-time limit, at a
// given moment: what the court grid and the public display show.

#include <QDateTime>

struct TempoDeJogo {
    int jogados = 0;        // whole minutes played, never negative
    bool comLimite = false; // the game's kind has a limit in its location
    int restantes = 0;      // minutes left, rounded up; 0 when over or without a limit
    bool excedido = false;  // a whole minute or more past the limit
    int excesso = 0;        // whole minutes over the limit (1 or more), when excedido
};

// `inicio`: when the game started; `limiteMinutos` <= 0: no limit.
TempoDeJogo CalculaTempoDeJogo(const QDateTime &inicio, int limiteMinutos, const QDateTime &agora);
