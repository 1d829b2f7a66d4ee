// The statement of the courts offered in the court dialogs.

#include "data/fila/QuadrasDoLocal.h"

#include "data/LeitorFila.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

namespace quadrasDoLocal {

QList<QuadraDoLocal> Le(TDM &dm, int evento, FiltroQuadras filtro)
{
    // The reader's statement, so the dialog offers the courts the grid shows.
    const QString sql = leitorFila::SqlQuadras(filtro == FiltroQuadras::Livres     ? QStringLiteral("Livres")
                                               : filtro == FiltroQuadras::Ocupadas ? QStringLiteral("Ocupados")
                                                                                   : QString());

    // The shared query the dialog was always filled from.
    ReservaConsulta reserva(dm.quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    quni.setCommandtext(sql);
    quni.Params(0).AsInteger(evento);
    quni.Open();
    QList<QuadraDoLocal> quadras;
    for (; !quni.Eof(); quni.Next())
        quadras.append({quni.Fields(0).AsInteger(), quni.Fields(1).AsString()});
    quni.Close();
    return quadras;
}

} // namespace quadrasDoLocal
