#pragma once
// The statistics' charts, drawn from the same numbers as their tables.

#include "data/Estatisticas.h"

class QChart;

namespace graficosEstatisticas {

// Court minutes by hour of the day, a stacked bar per hour with a part per weekday.
QChart *Ocupacao(const estatisticas::Estatisticas &e);
// Games per day, a line per kind.
QChart *JogosPorDia(const estatisticas::Estatisticas &e);
// The median and the 90th percentile of the wait, per day.
QChart *EsperaPorDia(const estatisticas::Estatisticas &e);
// Entries per band of wait.
QChart *DistribuicaoEspera(const estatisticas::Estatisticas &e);
// The share of limited games that ran past the limit, per kind and in all.
QChart *TempoExcedido(const estatisticas::Estatisticas &e);

} // namespace graficosEstatisticas
