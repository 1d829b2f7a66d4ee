// The statements of a court's release.

#include "data/fila/SaidaQuadra.h"

#include "data/EscritaConcorrente.h"
#include "data/HistoricoFila.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "data/fila/InstrucaoRegistrada.h"
#include "data/fila/OcupacaoQuadra.h"

namespace saidaQuadra {

// Releases a court in one write group, provided its open rows are still those the operator saw.
// LeOcupacoes supplies that earlier view, and Realiza locks the court, reads its rows again and
// compares. On a match it ends the court's SRFICHARESERVA rows, records the release in the history
// and closes the occupation rows, committing with the last statement.
QString MensagemQuadraMudou()
{
    return QStringLiteral("A quadra escolhida já foi liberada ou ocupada por outra equipe em outra estação. Nada foi registrado.");
}

Ocupacoes LeOcupacoes(TDM &dm)
{
    Ocupacoes ocupacoes;
    ReservaConsulta reserva(dm.quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    quni.setCommandtext(fila::detalhe::SqlOcupacoes(false));
    quni.Open();
    // A court gets its key with its first row, so one without open rows is absent from the result.
    for (; !quni.Eof(); quni.Next())
        ocupacoes[quni.Fields(0).AsInteger()].append(quni.Fields(1).AsInteger());
    quni.Close();
    return ocupacoes;
}

// `vistas` must keep the order LeOcupacoes gave, by row code, since the lists are compared element
// by element: 10, 12 seen against 12 alone now is refused.
DesfechoFila Realiza(TDM &dm, int quadra, const QList<int> &vistas)
{
    const QString formulario;
    DesfechoFila desfecho;
    desfecho.estado = RepeteEmConflito(dm, [&]() {
        dm.IniciaTransacao(9);
        if (!fila::detalhe::TravaEOcupacaoDaQuadra(dm, quadra))
            return DesfechoDaFalha(dm);
        // Released meanwhile, or released and taken by another team: not what was chosen.
        if (fila::detalhe::OcupacaoDaQuadra(dm.SQL, quadra) != vistas) {
            // Ends the group before returning, so the court's lock is not kept while the operator
            // reads the refusal.
            dm.DesfazTransacao();
            desfecho.recusa = MensagemQuadraMudou();
            return DesfechoEscrita::Recusado;
        }
        // The audit trail has always shown these two with their markers.
        dm.SQL.setCommandtext(QStringLiteral("UPDATE SRFICHARESERVA set horafim = current_timestamp,  data_fim = current_date, "
                                             "cancelamento_inscricao = current_timestamp  where data_ini = current_date and "
                                             "cancelamento_inscricao is null  and acom1 = ?"));
        dm.SQL.Params(0).AsInteger(quadra);
        if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
            return DesfechoDaFalha(dm);
        if (!historicoFila::RegistraSaidaQuadra(dm, quadra, formulario))
            return DesfechoDaFalha(dm);
        // Type 9 takes the rows out of SqlOcupacoes, which reads type 1 only, so the court no
        // longer counts as occupied.
        dm.SQL.setCommandtext(QStringLiteral("UPDATE SRRESERVAS set tiporeserva = 9  where tiporeserva = 1 and CODACOMODACAO = ? and "
                                             "\"DATA\" = current_date "));
        dm.SQL.Params(0).AsInteger(quadra);
        return dm.ExecutaSqlCommit(true, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });
    if (desfecho.estado != DesfechoEscrita::Recusado)
        desfecho.recusa.clear();
    return desfecho;
}

} // namespace saidaQuadra
