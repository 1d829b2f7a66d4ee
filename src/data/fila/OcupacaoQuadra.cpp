// The court's lock and its occupation rows, as court entry and release read them.

#include "data/fila/OcupacaoQuadra.h"

#include "data/fila/InstrucaoRegistrada.h"

namespace fila::detalhe {

// Builds the read of today's open occupation rows, runs it for one court after locking that
// court's row, and picks a court's row codes out of a result. The lock and the read go through
// dm.SQL inside the write group the caller has started.
QString SqlOcupacoes(bool daQuadra)
{
    return QStringLiteral("select CODACOMODACAO, CODIGO from SRRESERVAS where \"DATA\" = current_date and TIPORESERVA = 1 ") +
           (daQuadra ? QStringLiteral("and CODACOMODACAO = ?") : QString()) + QStringLiteral(" order by CODIGO");
}

bool TravaEOcupacaoDaQuadra(TDM &dm, int quadra)
{
    const QString q = QString::number(quadra);
    // The lock comes before the read: another group that locks this court must wait, so the rows
    // read next still hold when the caller writes.
    dm.SQL.setCommandtext(QStringLiteral("select CODIGO from SRACOMODACAO where CODIGO = ? with lock"));
    dm.SQL.Params(0).AsInteger(quadra);
    if (!ExecutaRegistrando(dm, QStringLiteral("select CODIGO from SRACOMODACAO where CODIGO = ") + q + QStringLiteral(" with lock"),
                            false, QString()))
        return false;
    dm.SQL.setCommandtext(SqlOcupacoes(true));
    dm.SQL.Params(0).AsInteger(quadra);
    return ExecutaRegistrando(dm,
                              QStringLiteral("select CODACOMODACAO, CODIGO from SRRESERVAS where \"DATA\" = current_date and "
                                             "TIPORESERVA = 1 and CODACOMODACAO = ") +
                                  q + QStringLiteral(" order by CODIGO"),
                              false, QString());
}

QList<int> OcupacaoDaQuadra(TFDQueryLegado &consulta, int quadra)
{
    QList<int> linhas;
    // Rows (3, 10), (4, 11), (3, 12) give 10 and 12 for court 3, and an empty list for court 5.
    for (consulta.First(); !consulta.Eof(); consulta.Next())
        if (consulta.Fields(0).AsInteger() == quadra)
            linhas.append(consulta.Fields(1).AsInteger());
    return linhas;
}

} // namespace fila::detalhe
