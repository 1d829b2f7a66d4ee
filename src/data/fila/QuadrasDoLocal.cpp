// The statement of the courts offered in the court dialogs.

#include "data/fila/QuadrasDoLocal.h"

#include "data/ReservaConsulta.h"
#include "data/UDM.h"

namespace quadrasDoLocal {

QList<QuadraDoLocal> Le(TDM &dm, int evento, FiltroQuadras filtro)
{
    QString sql = QStringLiteral("select * from (  SELECT a.CODIGO, coalesce(a.DESCRICAO, 'Quadra: ' || a.NUMERO) descricao,  "
                                 "(select first 1 modificacao from SRRESERVAS r where r.\"DATA\" = CURRENT_DATE   and "
                                 "r.CODACOMODACAO = a.CODIGO and r.TIPORESERVA = 1) ocupacao  FROM SRACOMODACAO a  where a.local = ? "
                                 "and (a.lotacao is null or a.lotacao > 0)  ) ");
    if (filtro == FiltroQuadras::Livres)
        sql += QStringLiteral(" where ocupacao is null ");
    else if (filtro == FiltroQuadras::Ocupadas)
        sql += QStringLiteral(" where ocupacao is not null ");
    sql += QStringLiteral(" order by ocupacao");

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
