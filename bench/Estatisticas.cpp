// The statistics report against its floor, on a demo club with a year of history (200,000
// games by default over its 9 courts in use):
// - subject: estatisticas::Calcula, the whole report of a location for a period;
// - floors, each timed in every round, the cheaper of the two that round being the round's
//   floor: (a) the same two aggregate statements with the same parameters, run at once on two
//   attachments as the report runs them, their rows fetched and nothing else; (b) a statement
//   of its own, the period's history rows read once through one prepared statement, and the
//   same two tables (games by clock hours and kind, queue waits by day and minute) summed in
//   memory.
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
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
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

// The clock hour a moment falls in, as a key.
qint64 horaDe(const QDateTime &momento)
{
    return momento.toSecsSinceEpoch() / 3600;
}

// Floor (b): the period's rows once, the report's two tables summed here.
size_t pisoDasLinhas(int evento, const QDate &de, const QDate &ate)
{
    fb::Connection &conexao = dm->SQLConnection1.Conexao();
    fb::Transaction leitura(conexao, fb::Transaction::Access::ReadOnly);
    leitura.start();
    fb::Statement st(conexao, leitura);
    st.prepare(QStringLiteral("select QUADRA, ENTRADA_QUADRA, SAIDA_QUADRA, CATEGORIA, LIMITE_MINUTOS, ENTRADA_FILA "
                              "from HISTORICO_FILA where EVENTO = ? and ENTRADA_QUADRA >= ? and ENTRADA_QUADRA < ?"));
    st.setParameter(0, fb::Value(evento));
    st.setParameter(1, fb::Value(QDateTime(de, QTime(0, 0))));
    st.setParameter(2, fb::Value(QDateTime(ate.addDays(1), QTime(0, 0))));
    struct Jogo {
        QDateTime inicio, fim;
        QString categoria;
        int limite = 0;
    };
    QHash<std::pair<int, qint64>, Jogo> jogos;
    QHash<std::pair<qint64, int>, int> esperas; // (day, minutes waited) -> entries
    st.setRowSink([&](std::vector<fb::Value> &&l) {
        const QDateTime inicio = l[1].toDateTime();
        Jogo &j = jogos[{l[0].toInt(), inicio.toMSecsSinceEpoch()}];
        j.inicio = inicio;
        if (!l[2].isNull() && (j.fim.isNull() || l[2].toDateTime() > j.fim))
            j.fim = l[2].toDateTime();
        if (const QString c = l[3].toString(); c > j.categoria)
            j.categoria = c;
        if (!l[4].isNull())
            j.limite = std::max(j.limite, l[4].toInt());
        if (!l[5].isNull()) {
            const qint64 ms = std::max<qint64>(0, l[5].toDateTime().msecsTo(inicio));
            ++esperas[{inicio.date().toJulianDay(), static_cast<int>(ms / 60000)}];
        }
    });
    st.execute(leitura);
    leitura.commit();
    struct Soma {
        int jogos = 0, comLimite = 0, excedidos = 0;
        qint64 msPrimeira = 0, msUltima = 0;
    };
    QHash<std::pair<std::pair<qint64, qint64>, QString>, Soma> porHora;
    for (const Jogo &j : std::as_const(jogos)) {
        const qint64 h0 = horaDe(j.inicio);
        const bool terminou = !j.fim.isNull() && j.fim > j.inicio;
        const qint64 h1 = terminou ? horaDe(j.fim) : -1;
        Soma &s = porHora[{{h0, h1}, j.categoria}];
        ++s.jogos;
        if (j.limite > 0 && !j.fim.isNull())
            ++s.comLimite;
        if (j.limite > 0 && !j.fim.isNull() && j.inicio.msecsTo(j.fim) > qint64(j.limite) * 60000)
            ++s.excedidos;
        if (terminou) {
            s.msPrimeira += j.inicio.msecsTo(std::min(j.fim, QDateTime::fromSecsSinceEpoch((h0 + 1) * 3600)));
            if (h1 > h0)
                s.msUltima += QDateTime::fromSecsSinceEpoch(h1 * 3600).msecsTo(j.fim);
        }
    }
    return static_cast<size_t>(porHora.size() + esperas.size());
}

void caso(const char *nome, int evento, const QDate &de, const QDate &ate, int rodadas)
{
    estatisticas::Estatisticas e;
    std::vector<double> s, a, b, r;
    auto cronometra = [](const std::function<void()> &f) {
        QElapsedTimer t;
        t.start();
        f();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    };
    // One warm-up round; then each round runs the three in a rotating order.
    for (int i = -1; i < rodadas; ++i) {
        double ts = 0, ta = 0, tb = 0;
        const std::function<void()> passos[3] = {
            [&] { ts = cronometra([&] { e = estatisticas::Calcula(*dm, evento, de, ate); }); },
            [&] { ta = cronometra([&] { pisoDasInstrucoes(evento, de, ate); }); },
            [&] { tb = cronometra([&] { pisoDasLinhas(evento, de, ate); }); }};
        const int k = (i + 3) % 3;
        for (int j = 0; j < 3; ++j)
            passos[(k + j) % 3]();
        if (i < 0)
            continue;
        s.push_back(ts);
        a.push_back(ta);
        b.push_back(tb);
        r.push_back(ts / std::min(ta, tb));
    }
    std::printf("%-44s %7d games  report %8.1f ms  floors: aggregates %8.1f ms, rows summed here %8.1f ms  "
                "ratio to the cheaper %4.2f  (goal: report < 1000 ms: %s)\n",
                nome, e.jogos, mediana(s), mediana(a), mediana(b), mediana(r), mediana(s) < 1000 ? "met" : "NOT met");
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
