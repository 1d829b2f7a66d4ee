#pragma once
// Clearing the queue's entries of no location (evento -1) without a window.

#include "data/fila/DesfechoFila.h"

class TDM;

namespace limpezaFila {

// Deletes the entries of no location in one write group, not repeated. Conflito for the
// caller to tell; Falha already dealt with by the write path.
DesfechoFila LimpaSemLocal(TDM &dm);

} // namespace limpezaFila
