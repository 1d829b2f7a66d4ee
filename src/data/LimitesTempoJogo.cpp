// The SQL of the play-time limits.

#include "data/LimitesTempoJogo.h"

#include "common/LiteraisSql.h"
#include "data/EscritaConcorrente.h"
#include "data/Operador.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

namespace limitesTempoJogo {

// Limits are rows of LIMITES_TEMPO_JOGO, read into a map by kind and replaced as a whole: the
// location's rows are deleted and the positive limits inserted before one commit. Reading borrows
// dm.quni through a reservation, while writing uses dm.SQL inside RepeteEmConflito. Neither side
// checks a kind against the list given here, so the text of a key is stored and returned as it
// stands.
const QStringList &TiposDeJogo()
{
    static const QStringList tipos = {QStringLiteral("DUPLA"), QStringLiteral("Individual"), QStringLiteral("Sozinho")};
    return tipos;
}

// An empty map means either that no limit is set or that ExisteHistoricoFila is false, in which
// case the table is not queried.
QMap<QString, int> Le(TDM &dm, int evento)
{
    QMap<QString, int> limites;
    if (!dm.ExisteHistoricoFila)
        return limites;
    // Read with every reload of the board (the estimated waits): the shared query keeps the
    // statement prepared between reads.
    ReservaConsulta reserva(dm.quni);
    // The reference is good only while reserva lives, so the reservation must last until the end
    // of the read.
    TFDQueryLegado &q = *reserva;
    q.Close();
    q.setCommandtext(QStringLiteral("select CATEGORIA, MINUTOS from LIMITES_TEMPO_JOGO where EVENTO = ? and MINUTOS > 0"));
    q.Params(0).AsInteger(evento);
    q.Open();
    for (; !q.Eof(); q.Next())
        limites.insert(q.Fields(0).AsString(), q.Fields(1).AsInteger());
    q.Close();
    return limites;
}

bool Grava(TDM &dm, int evento, const QMap<QString, int> &limites)
{
    const QString formulario = QStringLiteral("LimitesTempoJogo");
    // The group is begun inside the lambda, so a repeated run starts again from the delete and
    // does not build on a failed attempt.
    const DesfechoEscrita desfecho = RepeteEmConflito(dm, [&]() {
        dm.IniciaTransacao(9);
        dm.SQL.setCommandtext(QStringLiteral("delete from LIMITES_TEMPO_JOGO where EVENTO = ?"));
        dm.SQL.Params(0).AsInteger(evento);
        dm.InstrucaoDoLog = QStringLiteral("delete from LIMITES_TEMPO_JOGO where EVENTO = %1").arg(evento);
        if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
            return DesfechoDaFalha(dm);
        // With DUPLA 60 and Sozinho 0, one row is inserted; Sozinho lost its old row in the delete
        // and so has no limit.
        for (auto it = limites.cbegin(); it != limites.cend(); ++it) {
            if (it.value() <= 0)
                continue;
            dm.SQL.setCommandtext(QStringLiteral("insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (?, ?, ?)"));
            dm.SQL.Params(0).AsInteger(evento);
            dm.SQL.Params(1).AsString(it.key());
            dm.SQL.Params(2).AsInteger(it.value());
            dm.InstrucaoDoLog = QStringLiteral("insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (%1, %2, %3)")
                                    .arg(evento)
                                    .arg(SqlAspas(it.key()))
                                    .arg(it.value());
            if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
                return DesfechoDaFalha(dm);
        }
        // The calls above run their statements with the commit flag false; this one runs none and
        // commits them together.
        return dm.ExecutaSqlCommit(false, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });
    if (desfecho == DesfechoEscrita::Conflito)
        operador::MostraMensagem(TDM::kMensagemConflito);
    return desfecho == DesfechoEscrita::Gravado;
}

} // namespace limitesTempoJogo
