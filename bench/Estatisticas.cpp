// The statistics report against its floor, on a demo club with a year of history (200,000
// games by default over its 9 courts in use):
// - subject: estatisticas::Calcula, the whole report of a location for a period;
// - floor: the same two aggregate statements with the same parameters, their rows fetched
//   and nothing else.
// Cases: each location over the whole year, the busiest over the last 30 days, and the
// whole club's history as if it were one location. Goal: the report under 1 s.
// Usage: bench_estatisticas [games] [rounds]

#include "Pares.h"

#include "common/Implantacao.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "data/Estatisticas.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

TDM *dm = nullptr;

void pisoDasInstrucoes(int evento, const QDate &de, const QDate &ate)
{
    TFDQueryLegado q(&dm->SQLConnection1.Conexao());
    for (const QString &texto : {estatisticas::sql::JogosPorHora(), estatisticas::sql::EsperasPorMinuto()}) {
        q.setCommandtext(texto);
        q.ParamByName(QStringLiteral("evento")).AsInteger(evento);
        q.ParamByName(QStringLiteral("de")).AsDateTime(QDateTime(de, QTime(0, 0)));
        q.ParamByName(QStringLiteral("ate")).AsDateTime(QDateTime(ate.addDays(1), QTime(0, 0)));
        q.Open();
        q.Close();
    }
}

void caso(const char *nome, int evento, const QDate &de, const QDate &ate, int rodadas)
{
    estatisticas::Estatisticas e;
    const ResultadoPares r = emPares(
        rodadas, [] {}, [&] { e = estatisticas::Calcula(*dm, evento, de, ate); }, [&] { pisoDasInstrucoes(evento, de, ate); });
    std::printf("%-44s %7d games  report %8.1f ms  floor %8.1f ms  ratio %4.2f  (goal: report < 1000 ms: %s)\n", nome, e.jogos,
                r.sujeito, r.piso, r.razao, r.sujeito < 1000 ? "met" : "NOT met");
    std::fflush(stdout);
}

void executa(const QString &sql)
{
    fb::Transaction t(dm->SQLConnection1.Conexao());
    t.start();
    TFDQueryLegado q(&dm->SQLConnection1.Conexao(), &t);
    q.setCommandtext(sql);
    q.ExecSQL();
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int jogos = args.size() > 1 ? args[1].toInt() : 200000;
    const int rodadas = args.size() > 2 ? args[2].toInt() : 7;
    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());

    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta.path();
    opcoes.settingsFile = pasta.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = 300;
    opcoes.photos = 0;
    opcoes.historyGames = jogos;
    QElapsedTimer construcao;
    construcao.start();
    const demo::DemoSummary resumo = demo::buildDemo(opcoes);
    std::printf("demo club with history: %d games, %d entries, built in %.1f s\n", resumo.historyGames, resumo.historyEntries,
                static_cast<double>(construcao.elapsed()) / 1000);

    TDM modulo;
    dm = DM = &modulo;
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    while (!modulo.Configuracoes_realizadas && !aplicacao::terminoSolicitado())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!modulo.Configuracoes_realizadas) {
        std::fprintf(stderr, "the data module did not start (%s)\n", qPrintable(modulo.clausulawhere));
        return 1;
    }

    const QDate hoje = QDate::currentDate();
    const QDate umAno = hoje.addDays(-365);
    caso("Quadras de Tênis (4 courts), one year", 1, umAno, hoje, rodadas);
    caso("Quadras de Areia (3 courts), one year", 2, umAno, hoje, rodadas);
    caso("Quadras Poliesportivas (2 courts), one year", 3, umAno, hoje, rodadas);
    caso("Quadras de Tênis, last 30 days", 1, hoje.addDays(-29), hoje, rodadas);
    // The whole club's history under one location: every game in one report.
    executa(QStringLiteral("update HISTORICO_FILA set EVENTO = 1"));
    caso("all 9 courts as one location, one year", 1, umAno, hoje, rodadas);
    return 0;
}
