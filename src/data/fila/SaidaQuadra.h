#pragma once
// Releasing a court: its open occupation rows of today end, and so does its game in the queue's
// history, provided the court still holds what the operator chose to release.

#include "data/fila/DesfechoFila.h"

#include <QHash>
#include <QList>

class TDM;

namespace saidaQuadra {

// Today's open occupation rows, court -> row codes in their order: what the operator sees
// when choosing the court to release.
using Ocupacoes = QHash<int, QList<int>>;
Ocupacoes LeOcupacoes(TDM &dm);

// Releases `quadra` (a court code above 0) when its open rows are still `vistas`: refused when
// another station released it meanwhile, or released it and gave it to another team.
DesfechoFila Realiza(TDM &dm, int quadra, const QList<int> &vistas);

QString MensagemQuadraMudou();

} // namespace saidaQuadra
