#pragma once
// Stopping and starting the private test server (scripts/start-test-server.sh) from a test.
// Tests that use these run alone (RUN_SERIAL): the server is shared by every test.

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

namespace testing_support::servidor_de_teste {

// The private test server (scripts/start-test-server.sh): its port, its folder with the
// script that starts it and the file with its process id.
inline quint16 portaServidor()
{
    return static_cast<quint16>(qEnvironmentVariableIntValue("FB_TEST_SERVER_PORT"));
}
inline QString pastaServidor()
{
    return qEnvironmentVariable("FB_TEST_SERVER_DIR");
}

// The running server's process id, from its folder (a test that restarted the server leaves
// the id the start script printed out of date); empty when there is none.
inline QString pidServidor()
{
    QFile arquivo(pastaServidor() + QStringLiteral("/servidor.pid"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(arquivo.readAll()).trimmed();
}

// Resumes the server (kill -CONT) when it goes out of scope: a test that froze it never leaves
// it frozen, whatever way it ends.
struct RetomaServidorAoFim {
    QString pid;
    ~RetomaServidorAoFim() { QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid}); }
};

inline bool servidorAtende()
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), portaServidor());
    return s.waitForConnected(200);
}

inline void paraServidor()
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {pastaServidor() + QStringLiteral("/para.sh")}), 0);
    for (int i = 0; i < 100 && servidorAtende(); ++i)
        QThread::msleep(100);
    ASSERT_FALSE(servidorAtende()) << "the server did not stop";
}

// Starts the server again after `espera`, without waiting for it: the test goes on meanwhile.
inline void religaServidorDepoisDe(double espera)
{
    const QString comando = QStringLiteral("sleep %1; bash '%2/inicia.sh'").arg(espera).arg(pastaServidor());
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("bash"), {QStringLiteral("-c"), comando}));
}

inline void esperaServidor()
{
    for (int i = 0; i < 150 && !servidorAtende(); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(servidorAtende()) << "the server did not come back";
}

} // namespace testing_support::servidor_de_teste
