#pragma once
// Killing the Firebird server process outright (kill -9) in the middle of the soak and
// starting it again, the way the server tests restart it.

#include "fb/Connection.h"

#include <QString>

// Kills the server (the process FB_TEST_SERVER_PID names when it is a running "firebird",
// otherwise the one "pgrep -x firebird" finds), starts it again after `pausaMs` with the
// shell command in FB_TEST_SERVER_RESTART (default: /usr/sbin/firebird in the background,
// its output appended to FB_TEST_SERVER_LOG) and waits until `banco` can be attached again.
// Returns what happened, for the report; `ok` false when the server could not be found or
// did not come back within 60 s.
QString mataERelancaServidor(const fb::ConnectionParams &banco, int pausaMs, bool &ok);
