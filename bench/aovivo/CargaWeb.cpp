// bench_web_carga: the web view under load, on loopback. The real service (filaeventos-web)
// serves a demo club on the Firebird server; this process opens N live pages' channels on one
// location (200 by default), then commits queue entries on its own attachment, one at a time,
// and times from the start of each commit to the moment the last (and the first) page got the
// new state. Prints p50/p90/max against the 300 ms goal for the 90th percentile, and the
// service's memory idle, with the pages open, and at its peak. Bounded in time; not in CI.
//
//   bench_web_carga [--clientes 200] [--vezes 30] [--intervalo 300]
//
// Needs FB_TEST_SERVER_PASSWORD (and FB_TEST_SERVER_HOST when not "localhost").

#include "../soak/BancoSoak.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/Value.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The monotonic clock serves here because both ends of each interval are read in this process, so
// a change of the wall clock can't bend a latency. 2 s and 5,000,000 ns give 2,005,000 µs.
qint64 agoraMicros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Gives the first column of the first row. No row or a null throws instead of returning 0, which
// the caller would otherwise use as a valid code or count.
int leInteiro(fb::Connection &c, const QString &sql)
{
    fb::Statement st(c);
    st.prepare(sql);
    const fb::ResultSet rs = st.execute();
    if (rs.rows.empty() || rs.rows[0][0].isNull())
        throw fb::Error(QStringLiteral("no row: ") + sql);
    return rs.rows[0][0].toInt();
}

// "VmRSS" or "VmHWM" of a process, in MiB.
double memoria(qint64 pid, const char *campo)
{
    // The kernel's status file exists while the process does, so the figures have to be read
    // before the service is ended. A file that can't be opened or a field that isn't there gives
    // -1.
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Callers pass the field name with its colon, so the extra character skipped is the tab after
    // it. "VmRSS:", a tab and "20480 kB" leave "20480 kB", whose first word over 1024 gives 20.0
    // MiB.
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Runs the event loop until the condition holds or the time is up. Socket and process events are
// delivered inside this call, which is why the waits go through it. It doesn't say which of the
// two ended it, so callers test their condition again.
void espera(const std::function<bool()> &feito, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!feito() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// One page's channel: when it got each state, by the number of teams in it.
struct Pagina {
    QWebSocket ws;
    // Monotonic µs of the latest message; each new message overwrites it, so it has to be read
    // before the next commit.
    qint64 ultimaMensagem = 0;
    // -1 until the first message, a value no count can have: a page that has heard nothing isn't
    // taken for one showing zero teams.
    int equipes = -1;
};

QString uptime()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

} // namespace

// Exit status: 0 goal met with no commit missed, 1 goal or a commit missed, 2 no password, 3 the
// service did not start, 4 some page did not get the first state.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // the demo club draws its photos
    QCommandLineParser argumentos;
    argumentos.addOption({QStringLiteral("clientes"), QStringLiteral("Live pages."), QStringLiteral("n"), QStringLiteral("200")});
    argumentos.addOption({QStringLiteral("vezes"), QStringLiteral("Commits."), QStringLiteral("n"), QStringLiteral("30")});
    argumentos.addOption({QStringLiteral("intervalo"), QStringLiteral("Pause between commits, ms."), QStringLiteral("ms"),
                          QStringLiteral("300")});
    argumentos.process(app);
    const int clientes = argumentos.value(QStringLiteral("clientes")).toInt();
    const int vezes = argumentos.value(QStringLiteral("vezes")).toInt();
    const int intervalo = argumentos.value(QStringLiteral("intervalo")).toInt();
    if (BancoSoak::senha().isEmpty()) {
        std::printf("bench_web_carga: FB_TEST_SERVER_PASSWORD is not set\n");
        return 2;
    }

    // Declared before the attachment and the service process, so that its destructor, which drops
    // the databases, runs after theirs on the early returns as well.
    BancoSoak banco(40);
    fb::Connection a;
    a.attach(banco.parametrosClube());
    // The lowest code among active locations with at least one SRACOMODACAO row, so repeated runs
    // on the same data load the same location.
    const int local = leInteiro(a, QStringLiteral("select first 1 e.CODIGO from EVENTOS e where e.ATIVO = 'T' and exists "
                                                  "(select 1 from SRACOMODACAO q where q.\"LOCAL\" = e.CODIGO) order by e.CODIGO"));
    const int socio = leInteiro(a, QStringLiteral("select first 1 numerodacota from ass001 order by numerodacota"));

    // The service in a folder of its own, with the board's settings file naming the club.
    QTemporaryDir pasta;
    quint16 porta = 0;
    {
        // Port 0 lets the system choose a free port. The block closes this listener before the
        // service starts, since the service has to bind the same number.
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta = livre.serverPort();
    }
    const QString programa = pasta.filePath(QStringLiteral("filaeventos-web"));
    QFile::copy(QStringLiteral(PROGRAMA_WEB), programa);
    QFile::copy(QStringLiteral(IMPLANTACAO_INI), pasta.filePath(QStringLiteral("implantacao.ini")));
    {
        // The block closes the file, and so flushes it, before the service is started and reads
        // it.
        QFile ini(pasta.filePath(QStringLiteral("tembro.ini")));
        ini.open(QIODevice::WriteOnly);
        // The live client setting is at least 500 and grows with the pages requested: 200 pages
        // write 500, 800 pages write 800.
        ini.write(QStringLiteral("[geral]\r\nBase de dados TEMBRO=%1\r\nBase de dados IMG=%2\r\n[web]\r\nPorta=%3\r\nClientes ao vivo=%4\r\n")
                      .arg(banco.clube(), banco.imagens())
                      .arg(porta)
                      .arg(std::max(500, clientes))
                      .toLatin1());
    }
    QProcess servico;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FILAEVENTOS_SENHAPADRAOADMINISTRADOR"), BancoSoak::senha());
    ambiente.insert(QStringLiteral("FILAEVENTOS_SUPORTESERVIDOR"), QString());
    servico.setProcessEnvironment(ambiente);
    servico.setWorkingDirectory(pasta.path());
    // The service's errors go straight to this program's error stream, while its standard output
    // stays readable here for the start line.
    servico.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servico.start(programa, {});
    QByteArray saida;
    // The output is accumulated because the start line may arrive split over several reads. A
    // service that ends early stops the wait at once instead of using up the two minutes.
    espera([&] {
        saida += servico.readAllStandardOutput();
        return saida.contains("escutando em") || servico.state() == QProcess::NotRunning;
    }, 120000);
    if (!saida.contains("escutando em")) {
        std::printf("bench_web_carga: the service did not start\n");
        return 3;
    }
    const qint64 pid = servico.processId();
    // One read of the location first, as a page's first request does.
    QThread::msleep(300);
    // Resident memory 300 ms after the service announced itself, with no page connected yet: the
    // base for the later figures.
    const double ociosa = memoria(pid, "VmRSS:");

    // Held by pointer because the message handler keeps the page's address, which must stay the
    // same while the vector grows.
    std::vector<std::unique_ptr<Pagina>> paginas;
    for (int i = 0; i < clientes; ++i) {
        auto p = std::make_unique<Pagina>();
        Pagina *pp = p.get();
        // The time is taken before the JSON is parsed, so a page's own parsing isn't in its
        // latency. The parsing of pages handled earlier is, as all the handlers run one after
        // another on this thread. A message without the team list counts as 0 teams.
        QObject::connect(&p->ws, &QWebSocket::textMessageReceived, [pp](const QString &m) {
            pp->ultimaMensagem = agoraMicros();
            pp->equipes = int(QJsonDocument::fromJson(m.toUtf8()).object().value(QStringLiteral("local")).toObject()
                                  .value(QStringLiteral("equipes")).toArray().size());
        });
        // Opening only begins here; the connections progress when events are processed in the wait
        // below.
        p->ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ao-vivo/%2").arg(porta).arg(local)));
        paginas.push_back(std::move(p));
    }
    const auto todas = [&](int equipes) {
        return std::all_of(paginas.begin(), paginas.end(), [equipes](const auto &p) { return p->equipes == equipes; });
    };
    // The number of teams still waiting, read from the database itself, is the state the pages
    // must reach first. Each later commit is expected to add one to it.
    const int iniciais = leInteiro(a, QStringLiteral("select count(distinct Equipe) from cadastrados where PAGO = 'F' and Evento = %1").arg(local));
    espera([&] { return todas(iniciais); }, 60000);
    if (!todas(iniciais)) {
        std::printf("bench_web_carga: not every page got the first state\n");
        return 4;
    }
    // Gives the service half a second to settle before its memory is read with the pages open.
    // What arrived during the sleep is handled before the first commit.
    QThread::msleep(500);
    QCoreApplication::processEvents();
    const double comPaginas = memoria(pid, "VmRSS:");

    std::vector<double> ultimas, primeiras;
    int perdidas = 0;
    for (int i = 0; i < vezes; ++i) {
        fb::Transaction t(a);
        t.start();
        fb::Statement ins(a, t);
        // The team name differs in every round ("carga1", "carga2"), so each commit raises the
        // number of distinct teams by one. That number is how the pages' new state is recognized.
        ins.prepare(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO) "
                                   "values (?, ?, ?, current_date, 0, ?, 'DUPLA', 'F')"));
        ins.setParameter(0, fb::Value(local));
        ins.setParameter(1, fb::Value(socio));
        ins.setParameter(2, fb::Value(QStringLiteral("CARGA WEB %1").arg(i + 1)));
        ins.setParameter(3, fb::Value(QStringLiteral("carga%1").arg(i + 1)));
        ins.execute();
        // With 12 teams at the start, the first commit waits for 13 and the third for 15. A missed
        // commit still counts towards later numbers, because its row is in the table.
        const int esperadas = iniciais + i + 1;
        // Read after the insert has been executed, so the interval holds the commit and the
        // delivery but not the insert.
        const qint64 antes = agoraMicros();
        t.commit();
        espera([&] { return todas(esperadas); }, 5000);
        if (!todas(esperadas)) {
            ++perdidas;
        } else {
            // All pages now show the expected count, so the latest time belongs to the slowest
            // page and the earliest to the fastest.
            qint64 ultima = 0, primeira = std::numeric_limits<qint64>::max();
            for (const auto &p : paginas) {
                ultima = std::max(ultima, p->ultimaMensagem);
                primeira = std::min(primeira, p->ultimaMensagem);
            }
            ultimas.push_back((ultima - antes) / 1000.0);
            primeiras.push_back((primeira - antes) / 1000.0);
        }
        // A pause that keeps handling events, so messages arriving between commits are stamped
        // when they come rather than at the next wait.
        espera([] { return false; }, intervalo);
    }
    // The peak and final figures must be read before the service is terminated, as its status file
    // goes away with it.
    const double pico = memoria(pid, "VmHWM:");
    const double depois = memoria(pid, "VmRSS:");
    paginas.clear();
    servico.terminate();
    servico.waitForFinished(10000);

    // The quantiles below index into the vector and need at least one value.
    if (ultimas.empty()) {
        std::printf("bench_web_carga: no commit reached every page\n");
        return 1;
    }
    // Takes its own copy to sort, so the caller's order is kept, and picks the nearest rank. With
    // 30 values, 0.9 gives 0.9 * 29 + 0.5 = 26.6, index 26; 0.5 gives index 15.
    const auto quantil = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(q * (v.size() - 1) + 0.5)];
    };
    const double p90 = quantil(ultimas, 0.9);
    std::printf("web view, %d live pages on one location, %d commits (missed %d), load %s\n", clientes, vezes, perdidas,
                qPrintable(uptime()));
    std::printf("  commit -> last page's update:  p50 %.1f ms, p90 %.1f ms, max %.1f ms\n", quantil(ultimas, 0.5), p90,
                *std::max_element(ultimas.begin(), ultimas.end()));
    std::printf("  commit -> first page's update: p50 %.1f ms, p90 %.1f ms, max %.1f ms\n", quantil(primeiras, 0.5),
                quantil(primeiras, 0.9), *std::max_element(primeiras.begin(), primeiras.end()));
    std::printf("  service memory (RSS): idle %.1f MiB, with the pages %.1f MiB, after the commits %.1f MiB, peak %.1f MiB\n",
                ociosa, comPaginas, depois, pico);
    std::printf("  goal p90 <= 300 ms: %s\n", p90 <= 300.0 && perdidas == 0 ? "met" : "NOT met");
    // Missed commits leave no latency behind, so a good p90 alone isn't enough: one miss also
    // fails the run.
    return p90 <= 300.0 && perdidas == 0 ? 0 : 1;
}
