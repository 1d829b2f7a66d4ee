// The public display's contents: teams of the queue, court time texts, the location's read.

#include "display/ConteudoPainel.h"

#include "common/TempoDeJogo.h"
#include "data/UDM.h"

#include <QHash>

namespace painelPublico {

QList<EquipeNaFila> EquipesDaFila(const QList<EntradaDaFila> &entradas)
{
    // A team is its team text wherever its entries stand in the queue (an entry made after a
    // draw, or another team's entry between two of its own): the court entry sends all of
    // them together, so they show in one place, the place of the team's first entry.
    QList<EquipeNaFila> equipes;
    QHash<QString, qsizetype> lugar;
    for (const EntradaDaFila &e : entradas) {
        const auto achado = lugar.constFind(e.equipe);
        if (achado == lugar.constEnd()) {
            lugar.insert(e.equipe, equipes.size());
            equipes.append(EquipeNaFila{e.equipe, e.categoria, {e}});
        } else {
            equipes[*achado].membros.append(e);
        }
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
