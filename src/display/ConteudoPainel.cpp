// The public display's contents: teams of the queue, court time texts, the location's read.

#include "display/ConteudoPainel.h"

#include "common/Aleatorio.h"
#include "common/TempoDeJogo.h"
#include "data/UDM.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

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

LeituraPainel Le(TDM &dm, int evento, estimativaEspera::CacheDuracoes *cache)
{
    LeituraPainel leitura;
    leitura.descricao = leitorFila::LeDescricaoLocal(dm, evento);
    leitura.fila = leitorFila::Le(dm, evento);
    const QDateTime agora = relogio::agora();
    leitura.duracoes = cache ? cache->Le(dm, evento, agora) : estimativaEspera::LeDuracoes(dm, evento, agora);
    return leitura;
}

QString NomeDaQuadra(const SituacaoQuadra &quadra)
{
    static const QString semDescricao = QStringLiteral("Quadra: ");
    if (quadra.descricao.startsWith(semDescricao))
        return QStringLiteral("Quadra ") + quadra.descricao.mid(semDescricao.size()).trimmed();
    if (quadra.descricao.trimmed().isEmpty())
        return QStringLiteral("Quadra ") + QString::number(quadra.codigo);
    return quadra.descricao.trimmed();
}

QList<Chamada> ChamadasNovas(const QList<SituacaoQuadra> &antes, const QList<SituacaoQuadra> &depois)
{
    QHash<int, SituacaoQuadra> ocupadas;
    for (const SituacaoQuadra &q : antes)
        if (q.ocupada)
            ocupadas.insert(q.codigo, q);
    QList<SituacaoQuadra> tomadas;
    for (const SituacaoQuadra &q : depois) {
        if (!q.ocupada)
            continue;
        const auto antiga = ocupadas.constFind(q.codigo);
        // Still the same game: occupied since the same moment. The moment is one of the members'
        // occupation rows, written by statements of one transaction a few milliseconds apart,
        // and the reader may give another of them next time.
        if (antiga != ocupadas.cend() && antiga->ocupacao.isValid() == q.ocupacao.isValid() &&
            std::abs(antiga->ocupacao.msecsTo(q.ocupacao)) <= 5000)
            continue;
        tomadas.append(q);
    }
    std::stable_sort(tomadas.begin(), tomadas.end(), [](const SituacaoQuadra &a, const SituacaoQuadra &b) { return a.codigo < b.codigo; });
    QList<Chamada> chamadas;
    for (const SituacaoQuadra &q : tomadas)
        chamadas.append(Chamada{q.codigo, NomeDaQuadra(q), q.nomes});
    return chamadas;
}

QString TextoFalado(const Chamada &chamada)
{
    QString nomes;
    for (qsizetype i = 0; i < chamada.nomes.size(); ++i) {
        if (i > 0)
            nomes += i + 1 == chamada.nomes.size() ? QStringLiteral(" e ") : QStringLiteral(", ");
        nomes += chamada.nomes[i];
    }
    if (nomes.isEmpty())
        return QStringLiteral("Chamada para a %1.").arg(chamada.nomeQuadra);
    return QStringLiteral("Chamada para a %1: %2.").arg(chamada.nomeQuadra, nomes);
}

} // namespace painelPublico
