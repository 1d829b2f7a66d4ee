#pragma once
// The tables behind the statistics' charts, as text: what the window shows and what
// "Salvar CSV" writes. Numbers in the program's regional format ("," decimals).

#include "data/Estatisticas.h"

#include <QList>
#include <QStringList>

namespace estatisticas {

struct Tabela {
    QStringList titulos;
    QList<QStringList> linhas;
    // The titles, then the lines: what a CSV file of the table holds.
    QList<QStringList> ParaCsv() const;
};

// The weekdays' names, Sunday first (the columns of the occupation).
const QStringList &NomesDiasDaSemana();
// How a kind is named in titles ("" is a game without a kind).
QString NomeDoTipo(const QString &tipo);

// One line per hour of the day, one column per weekday: minutes of court time.
Tabela TabelaOcupacao(const Estatisticas &e);
// One line per day: games of each kind and in all.
Tabela TabelaJogosPorDia(const Estatisticas &e);
// One line per day with entries: how many, the median and the 90th percentile in minutes.
Tabela TabelaEsperaPorDia(const Estatisticas &e);
// One line per band of wait: how many entries.
Tabela TabelaDistribuicaoEspera(const Estatisticas &e);
// One line per kind with limited games, then the total: games, exceeded, share in percent.
Tabela TabelaTempoExcedido(const Estatisticas &e);

// "12,5": a share in percent with one decimal.
QString Percentual(int parte, int todo);
// The label of a band of wait: "0–9", "120 ou mais".
QString NomeDaFaixa(const FaixaDeEspera &f);

} // namespace estatisticas
