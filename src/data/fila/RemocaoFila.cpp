// The statements of removing entries from the queue.

#include "data/fila/RemocaoFila.h"

#include "data/UDM.h"

namespace remocaoFila {

namespace {

// Only a waiting entry: one that went to a court keeps the usage rows that refer to it.
void preparaRemocao(TDM &dm, int evento, int codigo)
{
    dm.SQL.setCommandtext(QStringLiteral("delete from cadastrados where evento = ? and codigo = ? and PAGO = 'F'"));
    dm.SQL.Params(0).AsInteger(evento);
    dm.SQL.Params(1).AsInteger(codigo);
    // The audit trail shows the statement with its values.
    dm.InstrucaoDoLog = QStringLiteral("delete from cadastrados  where evento = ") + QString::number(evento) +
                        QStringLiteral(" and  codigo = ") + QString::number(codigo) + QStringLiteral(" and PAGO = 'F'");
}

} // namespace

QString TextoForaDaFila(const QStringList &inscricoes)
{
    return QStringLiteral("Estas inscrições não estavam mais na fila (chamadas para a quadra ou "
                          "removidas em outra estação) e não foram removidas aqui:\r") +
           inscricoes.join(QStringLiteral("\r"));
}

DesfechoFila RemoveSeAindaEspera(TDM &dm, int evento, int codigo, const QString &formulario)
{
    DesfechoFila d;
    // Run again after a conflict: the station that stood in the way has usually just served
    // or removed the entry, and the next run finds it gone.
    d.estado = RepeteEmConflito(dm, [&]() {
        dm.IniciaTransacao(9);
        preparaRemocao(dm, evento, codigo);
        if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
            return DesfechoDaFalha(dm);
        if (dm.SQL.RowsAffected() != 1) {
            dm.DesfazTransacao();
            return DesfechoEscrita::Recusado;
        }
        return dm.ExecutaSqlCommit(false, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });
    return d;
}

RemocaoDeTodas RemoveTodas(TDM &dm, int evento, const QList<int> &codigos, const QString &formulario)
{
    RemocaoDeTodas r;
    r.desfecho.estado = RepeteEmConflito(dm, [&]() {
        r.foraDaFila.clear();
        dm.IniciaTransacao(9);
        for (const int codigo : codigos) {
            preparaRemocao(dm, evento, codigo);
            if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
                return DesfechoDaFalha(dm);
            if (dm.SQL.RowsAffected() != 1)
                r.foraDaFila << codigo;
        }
        return dm.ExecutaSqlCommit(false, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });
    if (!r.desfecho.gravado())
        r.foraDaFila.clear();
    return r;
}

RemocaoUmaAUma RemoveCadaUma(TDM &dm, int evento, const QList<int> &codigos, const QString &formulario,
                             const std::function<void(int, DesfechoEscrita)> &aCada)
{
    RemocaoUmaAUma r;
    // What stood in the way is told once, by the caller.
    const ConflitosDoChamador doChamador(dm);
    for (const int codigo : codigos) {
        const DesfechoEscrita desfecho = RemoveSeAindaEspera(dm, evento, codigo, formulario).estado;
        if (desfecho == DesfechoEscrita::Falha)
            break;
        if (desfecho == DesfechoEscrita::Gravado)
            r.removidas << codigo;
        else if (desfecho == DesfechoEscrita::Recusado)
            r.foraDaFila << codigo;
        else
            r.conflito = r.conflito || desfecho == DesfechoEscrita::Conflito;
        if (aCada)
            aCada(codigo, desfecho);
    }
    return r;
}

} // namespace remocaoFila
