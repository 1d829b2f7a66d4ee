#pragma once
// The record of every draw in the club database: when, at which workstation, for which
// location, the generator's seed and the order it produced (entry code -> position). The
// record is written in the draw's own write group, so a draw that is not committed leaves
// none; it is the program's bookkeeping, so it leaves no audit rows (the draw's own updates
// do).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class TDM;

struct PosicaoSorteada {
    int inscricao = 0; // cadastrados.codigo
    int posicao = 0;   // the sorteio value it was given
    QString nome;      // the name recorded with the draw; else the entry's, while it is in cadastrados
};

struct SorteioRegistrado {
    int codigo = 0;
    QDateTime momento;
    QString estacao;
    int evento = 0;
    quint64 semente = 0;
    QList<PosicaoSorteada> ordem; // by position
};

namespace historicoSorteios {

// This computer as the record names it: host name and workstation identity.
QString NomeEstacao(const TDM &dm);

// Writes the record inside the write group under way in dm (IniciaTransacao done, not
// committed), each entry with its name: false when a statement failed (the group is then in the
// error path). A database whose SORTEIOS_ORDEM has no NOME (older, and this user could not add
// it) gets the record without the names.
bool Grava(TDM &dm, int evento, quint64 semente, const QList<int> &codigos, const QVector<int> &posicoes,
           const QStringList &nomes, const QString &formulario);

// The draws of a location, newest first, each with its order.
QList<SorteioRegistrado> Le(TDM &dm, int evento);

} // namespace historicoSorteios
