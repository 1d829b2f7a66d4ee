// Loads, beside start-up, what the embedded engine loads once per process on first use.
#pragma once

#include "fb/Connection.h"

#include <memory>
#include <optional>

namespace aquecimentoMotor {

// The embedded engine looks for its Unicode library (ICU) by trying hundreds of library names,
// twice per process: once at the first attach, once more the first time a statement converts
// case (a library of its own), such as the start-up's settings read; the first search can cost
// a hundred milliseconds and more (the program answers the second one's names, already missed
// once, from memory). A thread of its own, on an attachment of its own, pays both while
// start-up goes on. Once per process, and only for a database in a local file (a server has
// long done it); failures are left to the start-up's own statements to meet and report.
void Inicia(std::shared_ptr<fb::ClientLibrary> biblioteca, const fb::ConnectionParams &parametros);

// What the process can warm before its window system is up, from the settings file alone:
// the main database when the file names exactly one (no choice of company) in a local file,
// attached through the embedded engine alone (no server, so no credentials are involved).
// Reads the settings file and writes nothing; nothing when the file names no such database.
std::optional<fb::ConnectionParams> ParametrosPelaConfiguracao();

// Inicia as early as the process can: with ParametrosPelaConfiguracao and the client library
// the settings choose, when both are at hand. Call before the application object exists;
// the data module's own start-up then finds the engine warm, or warming.
void IniciaPelaConfiguracao();

// Waits while the warming attach is opening the database (start-up attaches after it).
void AguardaAnexo();

// Start-up has attached (or given up): the warming attachment may leave.
void Libera();

// Lets the warming attachment leave and waits for its thread, if any (before the engine is
// shut down).
void Aguarda();

} // namespace aquecimentoMotor
