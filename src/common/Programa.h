#pragma once
// Where the program runs from: its folder and its name, which names its settings section.
// Tests can set both, as if the program had been started from another place.

#include <QString>

namespace programa {

// The executable's folder, without a trailing separator.
QString pasta();
// The executable's file name without extension ("FilaEventos").
QString nome();
// The executable's full path.
QString caminhoCompleto();

// Test seam: pretend the executable is `nomeExecutavel` in `pastaExecutavel`; empty values
// return to the real ones.
void simula(const QString &pastaExecutavel, const QString &nomeExecutavel);

} // namespace programa
