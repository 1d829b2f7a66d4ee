#pragma once
// The data module's part in the end of the program: what waits on a server is given up, and
// what is open there is rolled back and detached, within a bounded time even when the server
// stopped answering.

#include <chrono>

class TDM;

namespace encerramento {

// How long the end waits for a server, per connection: it rolls back and detaches, which a
// live server does at once; a frozen one must not keep the program from ending.
inline constexpr std::chrono::milliseconds kLimiteFechamento{3000};

// Gives up the calls that wait on a server now (a statement on the worker thread while the
// window keeps painting): they return at once with a lost-connection error. Called on the
// GUI thread when the program is asked to end.
void AbandonaChamadasPendentes(TDM &dm);
// Rolls back and detaches both connections, each bounded by `limite` on a server (past it the
// attachment is closed on this side and the server rolls back on its own). Never throws.
void FechaConexoes(TDM &dm, std::chrono::milliseconds limite = kLimiteFechamento);

} // namespace encerramento
