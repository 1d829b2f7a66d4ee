#pragma once
// Killing the Firebird server process outright (kill -9) in the middle of the soak and
// starting it again as it was started.

#include "fb/Connection.h"

#include <QString>

// Kills the server and starts it again after `pausaMs`, then waits until `banco` can be
// attached again. The server is the process FB_TEST_SERVER_PID names when that is a running
// "firebird", otherwise the only "firebird" process of the machine (with several, none is
// touched). It is started again with the shell command in FB_TEST_SERVER_RESTART when that is
// set, otherwise with the command line, environment and folder it had, its output appended
// to FB_TEST_SERVER_LOG (default /tmp/filaeventos-firebird-server.log). Returns what happened,
// for the report; `ok` false when no server was killed or it did not answer within 60 s.
QString mataERelancaServidor(const fb::ConnectionParams &banco, int pausaMs, bool &ok);
