// Loads, beside start-up, what the embedded engine loads once per process on first use.
#pragma once

#include "fb/Connection.h"

#include <memory>

namespace aquecimentoMotor {

// The embedded engine looks for its case-conversion library the first time a statement
// converts case, searching hundreds of library names (a few hundred milliseconds); the
// start-up's settings read is such a statement. Started before the main attach, a thread of
// its own, on an attachment of its own, pays that search while start-up goes on. Once per
// process, and only for a database in a local file (a server has long done it); failures
// are left to the start-up's own statements to meet and report.
void Inicia(std::shared_ptr<fb::ClientLibrary> biblioteca, const fb::ConnectionParams &parametros);

// Waits for the thread started by Inicia, if any (before the engine is shut down).
void Aguarda();

} // namespace aquecimentoMotor
