#pragma once
// The lock and the open occupation rows of one court inside a write group, shared by court
// entry and release: entries and releases of one court run one after the other, whichever
// station makes them.

#include <QList>
#include <QString>

class TDM;
class TFDQueryLegado;

namespace fila::detalhe {

// The open occupation rows of today, all or (`daQuadra`) those of the court given as its parameter.
QString SqlOcupacoes(bool daQuadra);

// Locks the court's row for the rest of the group and reads its open occupation rows of today
// into dm.SQL; false when either did not run (the write path has dealt with it).
bool TravaEOcupacaoDaQuadra(TDM &dm, int quadra);

// The court's rows in `consulta` (occupation reads: court, row code), in their order.
QList<int> OcupacaoDaQuadra(TFDQueryLegado &consulta, int quadra);

} // namespace fila::detalhe
