/*
 * Kills the running Firebird server abruptly and brings it back, so that a soak can go through a
 * server failure. The process is identified first and its command line, environment and folder are
 * recorded while it still exists. After the kill comes a chosen pause, then a restart by a
 * configured command or from the record, and finally repeated connection attempts until the
 * database answers. The outcome is returned as a sentence for the report, with success in a
 * separate flag.
 */
#include "Servidor.h"

#include "fb/Error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace {

// Guards against an id that is stale or now belongs to another program: the kernel's name for the
// process has to be "firebird". A process that no longer exists has no such file and gives false.
bool processoFirebird(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return pid > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "firebird";
}

// The server's process, or 0 with the reason in `motivo`.
qint64 pidDoServidor(QString &motivo)
{
    // The private test server keeps its running process's id in its folder.
    QFile arquivo(qEnvironmentVariable("FB_TEST_SERVER_DIR") + QStringLiteral("/servidor.pid"));
    // Without the check for an empty variable the path would become "/servidor.pid" in the root
    // folder.
    if (!qEnvironmentVariableIsEmpty("FB_TEST_SERVER_DIR") && arquivo.open(QIODevice::ReadOnly)) {
        // Text that is not a number converts to 0, which the process check rejects, and the search
        // goes on with the next source.
        const qint64 daPasta = arquivo.readAll().trimmed().toLongLong();
        if (processoFirebird(daPasta))
            return daPasta;
    }
    const qint64 declarado = qEnvironmentVariable("FB_TEST_SERVER_PID").toLongLong();
    if (processoFirebird(declarado))
        return declarado;
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-x"), QStringLiteral("firebird")});
    pgrep.waitForFinished(5000);
    const QList<QByteArray> pids = pgrep.readAllStandardOutput().trimmed().split('\n');
    // Splitting empty output still gives one element, an empty one, so "none found" shows as size
    // 1. With several servers none is chosen, since the wrong one could be killed.
    if (pids.size() != 1 || pids.first().isEmpty()) {
        motivo = pids.size() > 1 ? QStringLiteral("several firebird processes: set FB_TEST_SERVER_PID to the test server's")
                                 : QStringLiteral("no firebird process found");
        return 0;
    }
    return pids.first().toLongLong();
}

QList<QByteArray> campos(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lista = f.readAll().split('\0');
    // Entries end in a NUL, which leaves one empty piece after the last. Only that one is dropped,
    // so a genuinely empty argument survives: "a\0\0" gives "a" and "".
    if (!lista.isEmpty() && lista.last().isEmpty())
        lista.removeLast();
    return lista;
}

// How the server was started, read before it is killed.
struct Partida {
    QString programa;
    QStringList argumentos;
    QStringList ambiente;
    QString pasta;
};

// Must run while the process is alive, because its /proc entries vanish with it.
Partida partidaDe(qint64 pid)
{
    Partida p;
    const QList<QByteArray> linha = campos(QStringLiteral("/proc/%1/cmdline").arg(pid));
    for (const QByteArray &a : linha)
        p.argumentos << QString::fromLocal8Bit(a);
    if (!p.argumentos.isEmpty())
        p.programa = p.argumentos.takeFirst();
    for (const QByteArray &a : campos(QStringLiteral("/proc/%1/environ").arg(pid)))
        p.ambiente << QString::fromLocal8Bit(a);
    p.pasta = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    return p;
}

// A command from FB_TEST_SERVER_RESTART comes first, then the start script in the private server's
// folder, and only without either is the recorded command line repeated. `como` receives what was
// used, for the report.
bool relanca(const Partida &p, QString &como)
{
    const QString log = qEnvironmentVariable("FB_TEST_SERVER_LOG", QStringLiteral("/tmp/filaeventos-firebird-server.log"));
    QString comando = qEnvironmentVariable("FB_TEST_SERVER_RESTART");
    if (comando.isEmpty() && !qEnvironmentVariableIsEmpty("FB_TEST_SERVER_DIR"))
        comando = QStringLiteral("bash '%1/inicia.sh'").arg(qEnvironmentVariable("FB_TEST_SERVER_DIR"));
    if (!comando.isEmpty()) {
        como = comando;
        // True means only that the shell was started; whether the server came up is found out by
        // connecting.
        return QProcess::startDetached(QStringLiteral("bash"), {QStringLiteral("-c"), comando});
    }
    QProcess servidor;
    servidor.setProgram(p.programa);
    servidor.setArguments(p.argumentos);
    servidor.setEnvironment(p.ambiente);
    servidor.setWorkingDirectory(p.pasta);
    // Appending keeps the log of earlier starts.
    servidor.setStandardOutputFile(log, QIODevice::Append);
    servidor.setStandardErrorFile(log, QIODevice::Append);
    servidor.setStandardInputFile(QProcess::nullDevice());
    como = (QStringList{p.programa} + p.argumentos).join(QLatin1Char(' ')) + QStringLiteral(" (its own environment)");
    return !p.programa.isEmpty() && servidor.startDetached();
}

bool conecta(const fb::ConnectionParams &banco)
{
    try {
        fb::Connection c;
        c.attach(banco);
        c.detach();
        return true;
    } catch (const fb::Error &) {
        return false;
    }
}

} // namespace

QString mataERelancaServidor(const fb::ConnectionParams &banco, int pausaMs, bool &ok)
{
    // Stays false on every early return and is set only once a connection succeeds.
    ok = false;
    QString motivo;
    const qint64 pid = pidDoServidor(motivo);
    if (pid <= 0)
        return QStringLiteral("server not killed: ") + motivo;
    const Partida partida = partidaDe(pid);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // Waits for the old process to disappear, at most 100 times 50 ms, or 5 s, before the pause
    // begins.
    for (int i = 0; i < 100 && processoFirebird(pid); ++i)
        QThread::msleep(50);
    QThread::msleep(static_cast<unsigned long>(pausaMs));

    QString como;
    if (!relanca(partida, como))
        return QStringLiteral("server %1 killed (kill -9); could not start it again (%2)").arg(pid).arg(como);
    QElapsedTimer relogio;
    // Starts after the relaunch, so the reported time leaves out the pause and the wait for the
    // old process.
    relogio.start();
    while (relogio.elapsed() < 60000) {
        if (conecta(banco)) {
            ok = true;
            return QStringLiteral("server %1 killed (kill -9), started again with %2, answering after %3 ms")
                .arg(pid)
                .arg(como)
                .arg(relogio.elapsed());
        }
        QThread::msleep(200);
    }
    return QStringLiteral("server %1 killed (kill -9); no answer within 60 s after starting %2").arg(pid).arg(como);
}
