#pragma once
// The embedded engine's module of character sets (the "intl" module beside the client library).

#include "fb/ClientLibrary.h"

#include <QString>

namespace fb {

// The folder the client library takes the engine's character-set modules from; empty when the
// library does not tell.
QString characterSetFolder(const ClientLibrary &library);

// Loads the engine's character-set module and has it look for its Unicode library now, on the
// calling thread: the module keeps what it finds for the rest of the process, and the engine,
// which loads the same module, finds the search done. The module's own interface for setting up
// a collation's attributes is the call that makes it look; nothing is set up or kept otherwise.
// False when the module or its entry point is not there or the search failed (the engine then
// meets and reports that itself).
bool prepareCharacterSetModule(const ClientLibrary &library);

} // namespace fb
