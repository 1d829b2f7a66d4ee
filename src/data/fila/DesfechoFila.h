#pragma once
// What a queue operation (entry, court entry and release, draw, removal, clearing) ended in:
// the window tells the operator from this, and writes nothing itself.

#include "data/EscritaConcorrente.h"

#include <QString>

struct DesfechoFila {
    // Gravado: done and committed. Recusado: a check inside the transaction found the queue
    // or court changed by another station; nothing written, `recusa` is the operator's text.
    // Conflito: another station's change stood in the way even after the repetitions; nothing
    // written (the window tells TDM::kMensagemConflito). Falha: the write path met a real
    // failure or lost the connection, and has already dealt with it.
    DesfechoEscrita estado = DesfechoEscrita::Gravado;
    QString recusa;

    bool gravado() const { return estado == DesfechoEscrita::Gravado; }
};
