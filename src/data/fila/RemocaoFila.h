#pragma once
// Removing waiting entries from a location's queue without a window: one entry, a team all
// or none, and the operator's marked entries one by one.

#include "data/fila/DesfechoFila.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDM;

namespace remocaoFila {

// Told with the entries (as the caller names them, one a line) another station served or
// removed first.
QString TextoForaDaFila(const QStringList &inscricoes);

// Deletes the entry when it still waits in `evento`, repeated after a conflict. Recusado
// (no text: the caller names the entry) when another station served or removed it first;
// Conflito (for the caller to tell) when another station's change still stood in the way.
DesfechoFila RemoveSeAindaEspera(TDM &dm, int evento, int codigo, const QString &formulario);

struct RemocaoDeTodas {
    DesfechoFila desfecho;
    // Entries no longer waiting, left as they were (the others were deleted).
    QList<int> foraDaFila;
};
// Deletes the waiting entries with these codes in one write group: all of them, or none when
// the write does not go through.
RemocaoDeTodas RemoveTodas(TDM &dm, int evento, const QList<int> &codigos, const QString &formulario);

struct RemocaoUmaAUma {
    QList<int> removidas;  // deleted here
    QList<int> foraDaFila; // served or removed at another station; left as they were
    bool conflito = false; // some stayed because another station's change stood in the way
};
// Deletes each entry still waiting, in the given order, each in its own write group; a
// conflict is told once by the caller, from `conflito`. A failure (the program ending, or the
// server gone) stops the removals. `aCada`, when given, hears of each entry as it is done.
RemocaoUmaAUma RemoveCadaUma(TDM &dm, int evento, const QList<int> &codigos, const QString &formulario,
                             const std::function<void(int codigo, DesfechoEscrita)> &aCada = {});

} // namespace remocaoFila
