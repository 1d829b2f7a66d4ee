#pragma once
// Entering a member into a location's queue without a window: the checks before the write,
// the write group itself, the registration dialog's reads (a team's identifier, a random
// active member), and the texts the operator is told.

#include "data/fila/DesfechoFila.h"

#include <QString>
#include <optional>

class TDM;

namespace inscricaoMembro {

// Told when the member already waits in the location (the missing blank is the program's own).
QString TextoJaNaFila(const QString &nome);

// Why the entry's name, team or category cannot be stored as they are in the queue's columns
// (the widths TDM::LargurasFila holds, the connection's character set); empty when they can.
// Runs no statement.
QString RecusaDosTextos(TDM &dm, const QString &nome, const QString &equipe, const QString &categoria);

// Whether `cota` has a waiting entry in `evento`: a plain read, outside any write group.
bool JaNaFila(TDM &dm, int evento, int cota);

struct InscricaoGravada {
    DesfechoFila desfecho;
    // The entry's code the insert returned; absent when nothing was written.
    std::optional<int> codigo;
};

// Checks the texts and that the member is not waiting already, then, holding the location's
// row, checks again and writes the entry and its history in one write group (repeated after
// a conflict). Recusado with the operator's text when the texts cannot be stored or the
// member waits already; Conflito (for the caller to tell) or Falha otherwise. `dependente`
// (0: the member herself) is which of the member's dependants the entry is.
InscricaoGravada Inclui(TDM &dm, int evento, int cota, const QString &nome, const QString &equipe, const QString &categoria,
                        const QString &formulario, int dependente = 0);

// A new team identifier: every call takes one from the generator, used or not.
QString NovaEquipe(TDM &dm);

struct SocioSorteado {
    int cota = 0;
    QString nome;
};
// The active member after skipping `salto` of them (wrapped into the active count); none when
// there is no active member, or when members were made inactive between the two reads.
std::optional<SocioSorteado> SocioAtivo(TDM &dm, int salto);

} // namespace inscricaoMembro
