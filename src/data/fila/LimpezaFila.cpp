// The statement of clearing the queue's entries of no location.

#include "data/fila/LimpezaFila.h"

#include "data/UDM.h"

namespace limpezaFila {

// Deletes and commits in a single call, with no repetition on conflict. The number of rows removed
// is not looked at, so a queue with nothing to clear also ends as Gravado.
DesfechoFila LimpaSemLocal(TDM &dm)
{
    constexpr int kSemLocal = -1;
    const ConflitosDoChamador doChamador(dm);
    dm.IniciaTransacao(9);
    dm.SQL.setCommandtext(QStringLiteral("delete from cadastrados where evento = ?"));
    dm.SQL.Params(0).AsInteger(kSemLocal);
    dm.InstrucaoDoLog = QStringLiteral("delete from cadastrados where evento = ") + QString::number(kSemLocal);
    DesfechoFila d;
    d.estado = dm.ExecutaSqlCommit(true, true, QString(), 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    return d;
}

} // namespace limpezaFila
