#pragma once
// SIGTERM and SIGINT end the program the orderly way: the request reaches the message loop
// (through a pipe, since almost nothing may be done inside a signal handler), every event
// loop is left, and the data module then rolls back and detaches as it is destroyed.

class QObject;

// Installs the handlers; the notifier that watches the pipe belongs to `dono`. The Firebird
// client library sets up its own handlers for these signals when it is loaded (they shut its
// attachments down from another thread, whatever the program is doing with them), so the
// program installs its handlers again once the library is in, and ends the orderly way alone.
void InstalaSinaisDeTermino(QObject *dono);
