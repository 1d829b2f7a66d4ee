// The public display's contents: teams of the queue, court time texts, the location's read.

#include "display/ConteudoPainel.h"

#include "common/TempoDeJogo.h"
#include "data/UDM.h"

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

LeituraPainel Le(TDM &dm, int evento)
{
    LeituraPainel leitura;
    leitura.descricao = leitorFila::LeDescricaoLocal(dm, evento);
    leitura.fila = leitorFila::Le(dm, evento);
    return leitura;
}

} // namespace painelPublico
