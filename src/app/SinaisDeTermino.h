#pragma once
// SIGTERM and SIGINT end the program the orderly way: the request reaches the message loop
// (through a pipe, since almost nothing may be done inside a signal handler), every event
// loop is left, and the data module then rolls back and detaches within a bounded time. A
// program still running ten seconds after the signal (a call waiting on a server that stopped
// answering, outside any bound) is ended then, with status 0 as well.

#include <functional>

class QObject;

// Installs the handlers, first thing in main: a signal that arrives while the program starts
// is kept until the message loop can act on it, never the default end (status 143). The
// Firebird client library's own handlers for these signals never replace these (fb's library
// loading puts them back).
void InstalaSinaisDeTermino();
// From when the application object exists: the signal requests the end, runs `aoTerminar`
// (on the GUI thread, to give up what waits on a server) and leaves every event loop.
void AtendeSinaisDeTermino(QObject *dono, std::function<void()> aoTerminar);
// Whether a signal asked for the end: the program then ends with status 0 at any stage.
bool TerminoPorSinal();
