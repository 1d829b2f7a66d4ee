#pragma once
// SIGTERM and SIGINT end the program the orderly way: the request reaches the message loop
// (through a pipe, since almost nothing may be done inside a signal handler), every event
// loop is left, and the data module then rolls back and detaches as it is destroyed.

class QObject;

// Installs the handlers; the notifier that watches the pipe belongs to `dono`.
void InstalaSinaisDeTermino(QObject *dono);
