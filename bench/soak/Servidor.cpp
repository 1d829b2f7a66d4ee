#include "Servidor.h"

#include "fb/Error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace {

bool processoFirebird(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return pid > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "firebird";
}

qint64 pidDoServidor()
{
    const qint64 declarado = qEnvironmentVariable("FB_TEST_SERVER_PID").toLongLong();
    if (processoFirebird(declarado))
        return declarado;
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-x"), QStringLiteral("firebird")});
    pgrep.waitForFinished(5000);
    const QList<QByteArray> pids = pgrep.readAllStandardOutput().split('\n');
    return pids.isEmpty() ? 0 : pids.first().trimmed().toLongLong();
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
    ok = false;
    const qint64 pid = pidDoServidor();
    if (pid <= 0)
        return QStringLiteral("no firebird process found");
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    for (int i = 0; i < 100 && processoFirebird(pid); ++i)
        QThread::msleep(50);
    QThread::msleep(static_cast<unsigned long>(pausaMs));

    const QString log = qEnvironmentVariable("FB_TEST_SERVER_LOG", QStringLiteral("/tmp/filaeventos-firebird-server.log"));
    const QString comando = qEnvironmentVariable(
        "FB_TEST_SERVER_RESTART", QStringLiteral("nohup /usr/sbin/firebird >>'%1' 2>&1 &").arg(log));
    QProcess::startDetached(QStringLiteral("bash"), {QStringLiteral("-c"), comando});
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 60000) {
        if (conecta(banco)) {
            ok = true;
            return QStringLiteral("server %1 killed (kill -9), started again (%2), answering after %3 ms")
                .arg(pid)
                .arg(comando)
                .arg(relogio.elapsed());
        }
        QThread::msleep(200);
    }
    return QStringLiteral("server %1 killed; it did not answer within 60 s after \"%2\"").arg(pid).arg(comando);
}
