// The public display's contents: teams of the queue, court time texts, the location's read.

#include "display/ConteudoPainel.h"

#include "common/TempoDeJogo.h"
#include "data/UDM.h"
#include "data/UDMLegadoD7.h"

namespace painelPublico {

QList<EquipeNaFila> EquipesDaFila(const QList<EntradaDaFila> &entradas)
{
    QList<EquipeNaFila> equipes;
    for (const EntradaDaFila &e : entradas) {
        if (equipes.isEmpty() || e.iniciaEquipe)
            equipes.append(EquipeNaFila{e.equipe, e.categoria, {}});
        equipes.last().membros.append(e);
    }
    return equipes;
}

QString HorasMinutos(int minutos)
{
    minutos = std::max(0, minutos);
    return QString::number(minutos / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

TempoNaQuadra TempoDaQuadra(const SituacaoQuadra &quadra, const QDateTime &agora)
{
    TempoNaQuadra texto;
    if (!quadra.ocupada || !quadra.ocupacao.isValid())
        return texto;
    const TempoDeJogo tempo = CalculaTempoDeJogo(quadra.ocupacao, quadra.limiteMinutos, agora);
    texto.jogando = QStringLiteral("Jogando ") + HorasMinutos(tempo.jogados);
    if (tempo.comLimite) {
        texto.excedido = tempo.excedido;
        texto.restante = tempo.excedido ? QStringLiteral("Excedido ") + HorasMinutos(tempo.excesso)
                                        : QStringLiteral("Restam ") + HorasMinutos(tempo.restantes);
    }
    return texto;
}

QString SqlDescricaoLocal()
{
    return QStringLiteral("select DESCRICAO from EVENTOS where CODIGO = ?");
}

LeituraPainel Le(TDM &dm, int evento)
{
    LeituraPainel leitura;
    {
        // A query of its own: the display reads from timers and database events, which may
        // run while an operation of the board holds the shared ones.
        TFDQueryLegado consulta(&dm.SQLConnection1.Conexao());
        consulta.setCommandtext(SqlDescricaoLocal());
        consulta.Params(0).AsInteger(evento);
        consulta.Open();
        if (!consulta.IsEmpty())
            leitura.descricao = consulta.Fields(0).AsString();
        consulta.Close();
    }
    leitura.fila = leitorFila::Le(dm, evento);
    return leitura;
}

} // namespace painelPublico
