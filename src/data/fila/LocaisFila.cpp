// The statements of the location bar.

#include "data/fila/LocaisFila.h"

#include "data/ReservaConsulta.h"
#include "data/UDM.h"

namespace locaisFila {

// Counts the locations matching one condition, then lists them by code and description, running
// both statements on the shared query q3, which is closed after each.
LocaisAtivos Le(TDM &dm)
{
    LocaisAtivos r;
    ReservaConsulta reserva(dm.q3);
    TFDQueryLegado &q3 = *reserva;
    // Shared by both statements, so the count and the list can't drift apart in what they select.
    const QString condicao = QStringLiteral(" FROM EVENTOS r  where r.ATIVO = 'T' and COALESCE(FIM, current_date) <= current_date ");
    q3.Close();
    q3.setCommandtext(QStringLiteral("select count(*) ") + condicao);
    q3.Open();
    r.quantidade = q3.IsEmpty() ? 0 : q3.Fields(0).AsInteger();
    q3.Close();
    // With a count of 0 the list stays empty and the second statement is not run.
    if (r.quantidade <= 0)
        return r;
    q3.setCommandtext(QStringLiteral("SELECT r.CODIGO, r.DESCRICAO ") + condicao);
    q3.Open();
    for (; !q3.Eof(); q3.Next())
        r.locais.append(Local{q3.FieldByName(QStringLiteral("CODIGO")).AsInteger(), q3.FieldByName(QStringLiteral("DESCRICAO")).AsString()});
    q3.Close();
    return r;
}

} // namespace locaisFila
