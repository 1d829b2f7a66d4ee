// bench_ao_vivo: latency of the live refresh between two station processes on the Firebird
// server. This process is station A: it adds queue entries to one location, each in its own
// committed transaction; station B (bench_ao_vivo_estacao, the real board offscreen) reports
// when its board shows each new card. Prints the median, 90th percentile and maximum time
// from the start of A's commit to B's board in place, against the 300 ms goal.
//
//   bench_ao_vivo [--vezes 40] [--intervalo 250]
//
// Needs FB_TEST_SERVER_PASSWORD (and FB_TEST_SERVER_HOST when not "localhost").

#include "../soak/BancoSoak.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/Value.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The wall clock, not the monotonic one, because the result is subtracted from the time station B
// prints, which B reads from the same kind of clock. A clock adjustment between the two readings
// would shift that latency.
qint64 agoraMicros()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A query that finds nothing throws, so no made-up location or member code reaches the inserts.
int leInteiro(fb::Connection &c, const QString &sql)
{
    fb::Statement st(c);
    st.prepare(sql);
    const fb::ResultSet rs = st.execute();
    if (rs.rows.empty() || rs.rows[0][0].isNull())
        throw fb::Error(QStringLiteral("no row: ") + sql);
    return rs.rows[0][0].toInt();
}

// Waits for B's line about `codigo`; the time it gives, or -1 after `ms`.
qint64 esperaVisto(QProcess &b, int codigo, int ms)
{
    // The closing space keeps entry 12 from matching a line about entry 123.
    const QByteArray procurado = "visto " + QByteArray::number(codigo) + ' ';
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        // Lines already buffered are used up before waiting, because the wait below reports only
        // new data. Lines about other entries are dropped, so the late card of a missed entry
        // isn't taken for the current one.
        while (b.canReadLine()) {
            const QByteArray linha = b.readLine().trimmed();
            if (linha.startsWith(procurado))
                return linha.mid(procurado.size()).toLongLong();
        }
        // Waits only for what is left of the deadline, so unrelated output from B can't stretch
        // the total time.
        b.waitForReadyRead(static_cast<int>(std::max<qint64>(1, prazo.remainingTime())));
    }
    return -1;
}

} // namespace

// Exit status: 0 median within the goal and nothing missed, 1 goal or an entry missed, 2 no
// password, 3 station B did not start.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // the demo club draws its photos
    QCommandLineParser argumentos;
    argumentos.addOption({QStringLiteral("vezes"), QStringLiteral("Entries added."), QStringLiteral("n"), QStringLiteral("40")});
    argumentos.addOption({QStringLiteral("intervalo"), QStringLiteral("Pause between entries, ms."), QStringLiteral("ms"),
                          QStringLiteral("250")});
    argumentos.process(app);
    const int vezes = argumentos.value(QStringLiteral("vezes")).toInt();
    const int intervalo = argumentos.value(QStringLiteral("intervalo")).toInt();
    if (BancoSoak::senha().isEmpty()) {
        std::printf("bench_ao_vivo: FB_TEST_SERVER_PASSWORD is not set\n");
        return 2;
    }

    // Declared ahead of the attachment and of B's process, so the databases are dropped after both
    // have been destroyed.
    BancoSoak banco(40);
    fb::Connection a;
    a.attach(banco.parametrosClube());
    const int local = leInteiro(a, QStringLiteral("select first 1 e.CODIGO from EVENTOS e where e.ATIVO = 'T' and exists "
                                                  "(select 1 from SRACOMODACAO q where q.\"LOCAL\" = e.CODIGO) order by e.CODIGO"));
    const int socio = leInteiro(a, QStringLiteral("select first 1 numerodacota from ass001 order by numerodacota"));

    QProcess b;
    b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The station program is looked up beside this executable, so both must be in the same folder.
    b.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_ao_vivo_estacao")),
            {QStringLiteral("--clube"), banco.clube(), QStringLiteral("--imagens"), banco.imagens(), QStringLiteral("--local"),
             QString::number(local)});
    // Two minutes leave room for the station's own limit of 60 s on starting its data module, plus
    // building the board. If B ends early, the loop stops as well.
    QDeadlineTimer inicio(120000);
    bool pronto = false;
    while (!pronto && !inicio.hasExpired() && b.state() != QProcess::NotRunning) {
        b.waitForReadyRead(500);
        while (b.canReadLine())
            pronto = pronto || b.readLine().trimmed() == "pronto";
    }
    if (!pronto) {
        std::printf("bench_ao_vivo: station B did not start\n");
        return 3;
    }

    std::vector<double> latencias;
    int perdidas = 0;
    for (int i = 0; i < vezes; ++i) {
        fb::Transaction t(a);
        t.start();
        fb::Statement ins(a, t);
        // The generated code comes back with the insert, since B identifies the card by that code
        // in its report.
        ins.prepare(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO) "
                                   "values (?, ?, ?, current_date, 0, ?, 'DUPLA', 'F') returning codigo"));
        ins.setParameter(0, fb::Value(local));
        ins.setParameter(1, fb::Value(socio));
        ins.setParameter(2, fb::Value(QStringLiteral("Estação A %1").arg(i + 1)));
        ins.setParameter(3, fb::Value(QString::number(i + 1)));
        const int codigo = ins.execute().rows.at(0)[0].toInt();
        // The clock starts after the insert has run and just before the commit, so only the
        // commit, the notice to B and B's reload are measured.
        const qint64 antes = agoraMicros();
        t.commit();
        const qint64 visto = esperaVisto(b, codigo, 5000);
        // A missed entry is counted apart and adds no 5 s value to the latencies; the goal test
        // below looks at both.
        if (visto < 0)
            ++perdidas;
        else
            latencias.push_back((visto - antes) / 1000.0);
        // A plain sleep is enough: B puts the time in its own line, so output waiting in the pipe
        // loses no accuracy.
        QThread::msleep(static_cast<unsigned long>(intervalo));
    }
    // B stays in its event loop and is not asked to finish, so it is killed, and waited for,
    // before the databases are dropped.
    b.kill();
    b.waitForFinished(5000);

    if (latencias.empty()) {
        std::printf("bench_ao_vivo: station B showed none of %d entries\n", vezes);
        return 1;
    }
    // The quantile function indexes this vector directly and the maximum is read from its end, so
    // both depend on this sort.
    std::sort(latencias.begin(), latencias.end());
    // Nearest rank: with 40 values, 0.5 gives 0.5 * 39 + 0.5 = 20, index 20, and 0.9 gives 35.6,
    // index 35.
    auto quantil = [&](double q) { return latencias[static_cast<size_t>(q * (latencias.size() - 1) + 0.5)]; };
    const double mediana = quantil(0.5);
    std::printf("live refresh, commit at A -> B's board with the card: %zu of %d seen (missed %d); "
                "median %.1f ms, p90 %.1f ms, max %.1f ms; goal median <= 300 ms: %s\n",
                latencias.size(), vezes, perdidas, mediana, quantil(0.9), latencias.back(),
                mediana <= 300.0 && perdidas == 0 ? "met" : "NOT met");
    return mediana <= 300.0 && perdidas == 0 ? 0 : 1;
}
