#pragma once
// Running the statement set in the data module's SQL with its parameters bound, while the audit
// trail and the error path show it with its values spelled out, as the queue always logged it.

#include "data/UDM.h"

namespace fila::detalhe {

// `registra`: a success leaves its audit row (a write of the operation); otherwise it leaves
// none (a read inside the write group, a check or a lock).
inline bool ExecutaRegistrando(TDM &dm, const QString &textoDoLog, bool registra, const QString &formulario)
{
    dm.InstrucaoDoLog = textoDoLog;
    const bool executou = registra ? dm.ExecutaSqlCommit(true, false, formulario, 0) : dm.ExecutaSemRegistro(formulario);
    // A statement the write path did not run (the group already ended) leaves its text behind:
    // it must not become the next statement's.
    dm.InstrucaoDoLog.clear();
    return executou;
}

} // namespace fila::detalhe
