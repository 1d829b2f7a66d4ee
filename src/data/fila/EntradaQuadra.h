#pragma once
// Sending the head team of a location's queue to a court: its members leave the queue and
// each gets an occupation of the court, in one write group that other stations cannot cross.

#include "data/fila/DesfechoFila.h"

#include <QString>

class TDM;

// The team at the head of a location's queue, as the court dialog names it (both empty when
// nobody waits).
struct EquipeDaVez {
    QString categoria;
    QString equipe;
};

namespace entradaQuadra {

EquipeDaVez LeEquipeDaVez(TDM &dm, int evento);

// Puts the waiting members of `equipe` in `evento` on `quadra` (a court code above 0): locks
// the court and then the team's rows, refuses when the court was taken or the team left the
// queue or changed meanwhile, writes each member's service and occupation and the queue's
// history, and commits; repeated a few times while another station's change stands in the way.
DesfechoFila Realiza(TDM &dm, int evento, const QString &equipe, int quadra);

// The operator's texts of its refusals.
QString MensagemQuadraOcupada();
QString MensagemEquipeForaDaFila(const QString &equipe);
QString MensagemEquipeMudou(const QString &equipe);

} // namespace entradaQuadra
