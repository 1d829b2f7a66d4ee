// The statistics report against its floor, on a demo club with a year of history (200,000
// games by default over its 9 courts in use):
// - subject: estatisticas::Calcula, the whole report of a location for a period;
// - floor: the same two aggregate statements with the same parameters, run at once on two
//   attachments as the report runs them, their rows fetched and nothing else.
// Cases: each location over the whole year, the busiest over the last 30 days, and the
// whole club's history as if it were one location. Goal: the report under 1 s.
// Usage: bench_estatisticas [games] [rounds]

#include "Pares.h"

#include "common/Implantacao.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "data/Estatisticas.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>

namespace {

TDM *dm = nullptr;

void instrucaoNua(fb::Connection &conexao, const QString &texto, int evento, const QDate &de, const QDate &ate)
{
    fb::Transaction leitura(conexao, fb::Transaction::Access::ReadOnly);
    leitura.start();
    fb::Statement st(conexao, leitura);
    st.prepare(texto);
    st.setParameter(QStringLiteral("evento"), fb::Value(evento));
    st.setParameter(QStringLiteral("de"), fb::Value(QDateTime(de, QTime(0, 0))));
    st.setParameter(QStringLiteral("ate"), fb::Value(QDateTime(ate.addDays(1), QTime(0, 0))));
    st.execute(leitura);
    leitura.commit();
}

// The two statements at once, as the report runs them: the second on an attachment made for
// it on another thread.
void pisoDasInstrucoes(int evento, const QDate &de, const QDate &ate)
{
    fb::Connection &principal = dm->SQLConnection1.Conexao();
    std::thread outra([&] {
        fb::Connection segunda(principal.library());
        segunda.attach(dm->SQLConnection1.Parametros());
        instrucaoNua(segunda, estatisticas::sql::EsperasPorMinuto(), evento, de, ate);
    });
    instrucaoNua(principal, estatisticas::sql::JogosPorHora(), evento, de, ate);
    outra.join();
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
    InstalaOperador();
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
