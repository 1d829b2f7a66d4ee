#pragma once
// The draw of a location's queue order: the location's teams get a random order from a recorded
// seed, once, and every entry of the location (served ones too) a distinct position 1..N, team by
// team; draws of one location run one after the other, whichever station makes them.

#include "data/fila/DesfechoFila.h"

#include <QString>
#include <QVector>

class TDM;

namespace sorteioFila {

// Whether the location's entries were drawn already (read before anything is written).
bool JaSorteado(TDM &dm, int evento);

// Draws `evento`: first resets its positions to 0 in one write group, then (after the count of
// its entries, as the draw has always taken it) gives the rows read inside a second group their
// positions (permutacao::posicoesPorEquipe over the rows in code order, which is entry order)
// and records the draw with its seed and the entries' names (no record when there are none).
// Each group locks the location's row and is refused when another station drew meanwhile; the
// second also locks the rows it numbers. A position update that touches no row undoes the
// group and tells the operator (Falha). `sorteados` receives the positions given, by row in
// code order, as soon as they are drawn (emptied when the group is undone). `formulario` names
// the window in the audit trail.
DesfechoFila Sorteia(TDM &dm, int evento, QVector<int> &sorteados, const QString &formulario);

QString MensagemJaSorteado();
// Told when the draw was undone because a position update touched no row.
QString MensagemSorteioDesfeito();

} // namespace sorteioFila
