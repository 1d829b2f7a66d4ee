#pragma once
// What the operator is told beyond "could not connect" when the engine's error says why.

#include <QString>
#include <exception>

// The explanation to add to the connection failure message for `erro`, or empty. A database
// opened without a server (embedded, `semServidor`) that another program already holds gets
// the way several computers share one database: through the Firebird server.
QString ExplicacaoFalhaConexao(const std::exception &erro, bool semServidor);
