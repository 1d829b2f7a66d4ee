#pragma once
// What must hold in the club database after any mix of stations' operations, read from the
// club's tables and the check-only tables of BancoSoak.

#include "fb/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Invariante {
    QString nome;
    int violacoes = 0;
    QStringList exemplos; // a few offending rows, for the report
};

// The database's invariants, in the order the report lists them:
//  - no member waiting twice in one location;
//  - no court held by two teams: the occupation rows of one court closed by one exit
//    transaction (or all still open) come from one entry transaction;
//  - every entry called to a court has its usage record and its occupation row from the same
//    transaction, and every usage record and occupation row an entry called in that
//    transaction; a called entry still exists, still called;
//  - distinct draw positions in each location.
QList<Invariante> verificaBanco(const fb::ConnectionParams &clube);
