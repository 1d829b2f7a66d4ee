// The accuracy of the estimated wait, replayed on a year of demo history: at the moment each
// team was complete in its location's queue, the estimate is made from what the board would
// have read then (the courts occupied since when and by which kind, the teams ahead in queue
// order, the expected lengths as the data module reads them that morning) and compared with
// the wait that followed. Against it, the naive estimate: position × mean game length (the
// location's finished games of the 90 days before) ÷ courts. Prints the median and 90th
// percentile absolute error of both per location and the ratio of the medians.
// Goal: our median error at least 30 % below the naive one at every location.
// The history's waits come from a queue simulation with random arrivals (db/demo/HistoricoDemo),
// which knows nothing of the estimate. The first 90 days are history only (no earlier games to
// take lengths from, and no limits in force then); the moments are those after them.
// Usage: bench_espera_estimada [games] [seed]

#include "common/Implantacao.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "data/UDM.h"
#include "data/fila/EstimativaEspera.h"
#include "db/demo/DemoBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Jogo {
    QString equipe;
    QString categoria;
    int quadra = 0;
    QDateTime chegada; // the team complete in the queue: its last entry
    QDateTime inicio;
    QDateTime fim;
};

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
    return v[i];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstalaOperador();
    const QStringList args = QCoreApplication::arguments();
    const int jogos = args.size() > 1 ? args[1].toInt() : 40000;
    const quint32 semente = args.size() > 2 ? args[2].toUInt() : 20240601u;
    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());

    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta.path();
    opcoes.settingsFile = pasta.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = 300;
    opcoes.photos = 0;
    opcoes.historyGames = jogos;
    opcoes.seed = semente;
    QElapsedTimer construcao;
    construcao.start();
    const demo::DemoSummary resumo = demo::buildDemo(opcoes);
    std::printf("demo club with history: %d games, %d entries, built in %.1f s\n", resumo.historyGames, resumo.historyEntries,
                static_cast<double>(construcao.elapsed()) / 1000);

    TDM modulo;
    DM = &modulo;
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    while (!modulo.Configuracoes_realizadas && !aplicacao::terminoSolicitado())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!modulo.Configuracoes_realizadas) {
        std::fprintf(stderr, "the data module did not start (%s)\n", qPrintable(modulo.clausulawhere));
        return 1;
    }

    // Every game of the history, by location.
    std::map<int, std::vector<Jogo>> porLocal;
    std::map<int, QString> nomes;
    {
        TFDQueryLegado q(&modulo.SQLConnection1.Conexao());
        q.setCommandtext(QStringLiteral("select EVENTO, EQUIPE, min(CATEGORIA), min(QUADRA), max(ENTRADA_FILA), min(ENTRADA_QUADRA), "
                                        "max(SAIDA_QUADRA) from HISTORICO_FILA where ENTRADA_QUADRA is not null and "
                                        "ENTRADA_FILA is not null group by EVENTO, EQUIPE"));
        q.Open();
        for (; !q.Eof(); q.Next())
            porLocal[q.Fields(0).AsInteger()].push_back(Jogo{q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsInteger(),
                                                            q.Fields(4).AsDateTime(), q.Fields(5).AsDateTime(), q.Fields(6).AsDateTime()});
        q.Close();
        q.setCommandtext(QStringLiteral("select CODIGO, DESCRICAO from EVENTOS"));
        q.Open();
        for (; !q.Eof(); q.Next())
            nomes[q.Fields(0).AsInteger()] = q.Fields(1).AsString();
        q.Close();
    }

    const QDate primeiroDia = QDate::currentDate().addDays(-365 + estimativaEspera::kDiasHistorico);
    bool metaAtingida = true;
    QElapsedTimer replay;
    replay.start();
    for (auto &[local, todos] : porLocal) {
        std::sort(todos.begin(), todos.end(), [](const Jogo &a, const Jogo &b) { return a.chegada < b.chegada; });
        std::vector<int> quadras;
        for (const Jogo &j : todos)
            if (std::find(quadras.begin(), quadras.end(), j.quadra) == quadras.end())
                quadras.push_back(j.quadra);
        std::sort(quadras.begin(), quadras.end());
        // Games by start, for the naive estimate's mean length.
        std::vector<const Jogo *> porInicio;
        for (const Jogo &j : todos)
            porInicio.push_back(&j);
        std::sort(porInicio.begin(), porInicio.end(), [](const Jogo *a, const Jogo *b) { return a->inicio < b->inicio; });

        std::vector<double> nossos, ingenuos, reais;
        QDate diaLido;
        estimativaEspera::DuracoesPorTipo duracoes;
        double media = 60;
        for (size_t i = 0; i < todos.size(); ++i) {
            const Jogo &eu = todos[i];
            const QDateTime agora = eu.chegada;
            if (agora.date() < primeiroDia)
                continue;
            if (agora.date() != diaLido) {
                // What the board reads: the lengths as of the morning (the data module's cache
                // keeps them for minutes; the medians hardly move within a day).
                diaLido = agora.date();
                const QDateTime manha(diaLido, QTime(6, 0));
                duracoes = estimativaEspera::LeDuracoes(modulo, local, manha);
                double soma = 0;
                int n = 0;
                for (const Jogo *j : porInicio) {
                    if (j->inicio >= manha)
                        break;
                    if (j->inicio >= manha.addDays(-estimativaEspera::kDiasHistorico) && j->fim <= manha) {
                        soma += static_cast<double>(j->inicio.secsTo(j->fim)) / 60;
                        ++n;
                    }
                }
                media = n > 0 ? soma / n : estimativaEspera::kMinutosPadrao;
            }
            // The courts at that moment.
            QList<SituacaoQuadra> situacao;
            for (int codigo : quadras) {
                SituacaoQuadra q;
                q.codigo = codigo;
                situacao.append(q);
            }
            // The teams ahead: arrived before, not yet on court (the queue empties every night).
            QList<EntradaDaFila> fila;
            for (size_t k = i; k-- > 0;) {
                const Jogo &outro = todos[k];
                if (outro.chegada.date() != agora.date() && outro.chegada.secsTo(agora) > 86400)
                    break;
                if (outro.inicio > agora) {
                    EntradaDaFila e;
                    e.equipe = outro.equipe;
                    e.categoria = outro.categoria;
                    fila.prepend(e);
                }
            }
            // Ties in arrival: the later rows have not arrived yet, as the board would not know them.
            EntradaDaFila minha;
            minha.equipe = eu.equipe;
            minha.categoria = eu.categoria;
            fila.append(minha);
            // Games begun by then (within the day before) and not over.
            const auto depois = std::upper_bound(porInicio.begin(), porInicio.end(), agora,
                                                 [](const QDateTime &t, const Jogo *j) { return t < j->inicio; });
            for (auto it = depois; it != porInicio.begin();) {
                const Jogo *j = *--it;
                if (j->inicio.secsTo(agora) > 86400)
                    break;
                if (j->fim > agora)
                    for (SituacaoQuadra &q : situacao)
                        if (q.codigo == j->quadra && !q.ocupada) {
                            q.ocupada = true;
                            q.ocupacao = j->inicio;
                            q.categoria = j->categoria;
                        }
            }
            const QList<estimativaEspera::EsperaDaEquipe> esperas = estimativaEspera::Estima(situacao, fila, duracoes, agora);
            const double real = static_cast<double>(agora.secsTo(eu.inicio)) / 60;
            const double nosso = esperas.last().minutos;
            const double ingenuo = static_cast<double>(fila.size()) * media / static_cast<double>(quadras.size());
            reais.push_back(real);
            nossos.push_back(std::abs(nosso - real));
            ingenuos.push_back(std::abs(ingenuo - real));
        }
        const double mNosso = percentil(nossos, 0.5), mIngenuo = percentil(ingenuos, 0.5);
        const double razao = mIngenuo > 0 ? mNosso / mIngenuo : 0;
        const bool meta = razao <= 0.70;
        metaAtingida = metaAtingida && meta;
        std::printf("%-24s %2zu courts %6zu teams (waits: median %4.1f p90 %4.1f min)  absolute error, ours: median %4.1f "
                    "p90 %4.1f min; naive: median %4.1f p90 %4.1f min; ratio of medians %4.2f (goal <= 0.70: %s)\n",
                    qPrintable(nomes[local]), quadras.size(), nossos.size(), percentil(reais, 0.5), percentil(reais, 0.9), mNosso,
                    percentil(nossos, 0.9), mIngenuo, percentil(ingenuos, 0.9), razao, meta ? "met" : "NOT met");
        std::fflush(stdout);
    }
    std::printf("replayed in %.1f s; goal %s at every location\n", static_cast<double>(replay.elapsed()) / 1000,
                metaAtingida ? "met" : "NOT met");
    return 0;
}
