// The wait model of a location's queue and the expected lengths it runs on.

#include "data/fila/EstimativaEspera.h"

#include "data/LimitesTempoJogo.h"
#include "data/UDM.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace estimativaEspera {

int DuracoesPorTipo::Para(const QString &categoria) const
{
    const int m = minutos.value(categoria, 0);
    return m > 0 ? m : std::max(1, padrao);
}

int Mediana(QList<int> valores)
{
    if (valores.isEmpty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const qsizetype n = valores.size();
    if (n % 2)
        return valores[n / 2];
    return (valores[n / 2 - 1] + valores[n / 2] + 1) / 2;
}

QList<EsperaDaEquipe> Estima(const QList<SituacaoQuadra> &quadras, const QList<EntradaDaFila> &entradas,
                             const DuracoesPorTipo &duracoes, const QDateTime &agora)
{
    QList<EsperaDaEquipe> equipes;
    QHash<QString, qsizetype> lugar;
    for (const EntradaDaFila &e : entradas) {
        const auto achado = lugar.constFind(e.equipe);
        if (achado != lugar.constEnd()) {
            equipes[*achado].inscricoes.append(e.codigo);
            continue;
        }
        lugar.insert(e.equipe, equipes.size());
        EsperaDaEquipe nova;
        nova.posicao = static_cast<int>(equipes.size()) + 1;
        nova.equipe = e.equipe;
        nova.categoria = e.categoria;
        nova.inscricoes = {e.codigo};
        equipes.append(nova);
    }
    if (quadras.isEmpty())
        return equipes;

    // Seconds from `agora` until each court frees; whether it is free now.
    struct Quadra {
        qint64 livreEm = 0;
        bool livreAgora = false;
    };
    std::vector<Quadra> livres;
    livres.reserve(quadras.size());
    for (const SituacaoQuadra &q : quadras) {
        if (!q.ocupada) {
            livres.push_back({0, true});
            continue;
        }
        const qint64 duracao = qint64(duracoes.Para(q.categoria)) * 60;
        if (!q.ocupacao.isValid()) {
            // When it began is not known: on average half of a game is left.
            livres.push_back({duracao / 2, false});
            continue;
        }
        // A game past its expected end is taken to end at any moment: a court still in use
        // is never promised before now.
        livres.push_back({std::max<qint64>(0, duracao - q.ocupacao.secsTo(agora)), false});
    }
    for (EsperaDaEquipe &equipe : equipes) {
        // The earliest free court; among equal ones a court free now first.
        auto melhor = std::min_element(livres.begin(), livres.end(), [](const Quadra &a, const Quadra &b) {
            return a.livreEm != b.livreEm ? a.livreEm < b.livreEm : (a.livreAgora && !b.livreAgora);
        });
        equipe.quadraLivre = melhor->livreAgora;
        // Rounded up: "1 min" until the court is actually free.
        equipe.minutos = static_cast<int>((melhor->livreEm + 59) / 60);
        melhor->livreEm += qint64(duracoes.Para(equipe.categoria)) * 60;
        melhor->livreAgora = false;
    }
    return equipes;
}

QString Texto(const EsperaDaEquipe &espera)
{
    if (espera.minutos < 0)
        return {};
    if (espera.quadraLivre)
        return QStringLiteral("agora");
    const int minutos = std::max(1, espera.minutos);
    if (minutos < 60)
        return QStringLiteral("≈ %1 min").arg(minutos);
    return QStringLiteral("≈ %1 h %2 min").arg(minutos / 60).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// The history's part: medians by kind and of all games.
DuracoesPorTipo leHistorico(TDM &dm, int evento, const QDateTime &agora)
{
    DuracoesPorTipo duracoes;
    if (!dm.ExisteHistoricoFila)
        return duracoes;
    // One row per game: its members share the court and the moment it began.
    TFDQueryLegado q(&dm.SQLConnection1.Conexao());
    q.setCommandtext(QStringLiteral("select min(CATEGORIA), ENTRADA_QUADRA, max(SAIDA_QUADRA) from HISTORICO_FILA "
                                    "where EVENTO = ? and ENTRADA_QUADRA >= ? and ENTRADA_QUADRA <= ? and "
                                    "SAIDA_QUADRA is not null group by QUADRA, ENTRADA_QUADRA"));
    q.Params(0).AsInteger(evento);
    q.Params(1).AsDateTime(agora.addDays(-kDiasHistorico));
    q.Params(2).AsDateTime(agora);
    q.Open();
    QHash<QString, QList<int>> porTipo;
    QList<int> todos;
    for (; !q.Eof(); q.Next()) {
        const qint64 segundos = q.Fields(1).AsDateTime().secsTo(q.Fields(2).AsDateTime());
        if (segundos <= 0)
            continue;
        const int minutos = static_cast<int>((segundos + 30) / 60);
        porTipo[q.Fields(0).AsString()].append(minutos);
        todos.append(minutos);
    }
    q.Close();
    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it) {
        const int m = Mediana(it.value());
        if (m > 0) {
            duracoes.minutos.insert(it.key(), m);
        }
    }
    if (const int m = Mediana(todos); m > 0)
        duracoes.padrao = m;
    return duracoes;
}

DuracoesPorTipo comLimites(TDM &dm, int evento, DuracoesPorTipo duracoes)
{
    const QMap<QString, int> limites = limitesTempoJogo::Le(dm, evento);
    for (auto it = limites.cbegin(); it != limites.cend(); ++it)
        duracoes.minutos.insert(it.key(), it.value());
    return duracoes;
}

} // namespace

DuracoesPorTipo LeDuracoes(TDM &dm, int evento, const QDateTime &agora)
{
    return comLimites(dm, evento, leHistorico(dm, evento, agora));
}

DuracoesPorTipo CacheDuracoes::Le(TDM &dm, int evento, const QDateTime &agora)
{
    Historico &h = historicos_[evento];
    if (!h.lidoEm.isValid() || std::abs(h.lidoEm.secsTo(agora)) >= kValidadeSegundos) {
        h.duracoes = leHistorico(dm, evento, agora);
        h.lidoEm = agora;
    }
    return comLimites(dm, evento, h.duracoes);
}

} // namespace estimativaEspera
