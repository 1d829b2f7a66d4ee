// The program itself, started as a process on a club database served by the Firebird
// server: the data module starts first, registers the computer and loads its
// configuration, then the board opens and stays up.

#include "data/UDMLegadoD7.h"
#include "support/AnexosDoPrograma.h"
#include "support/DatabaseTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using testing_support::Backend;

namespace {

class ProgramaTest : public testing_support::DatabaseTest {};

TEST_P(ProgramaTest, StartsOnTheClubDatabaseAndKeepsTheBoardOpen)
{
    const fb::ConnectionParams clube = fresh(db::DatabaseKind::Club, QStringLiteral("clube"));
    const QString pasta = folder_.file(QStringLiteral("bin"));
    QDir().mkpath(pasta);
    const QString programa = pasta + QStringLiteral("/FilaEventos");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PROGRAMA_FILA), programa));
    ASSERT_TRUE(QFile::copy(QStringLiteral(IMPLANTACAO_INI), pasta + QStringLiteral("/implantacao.ini")));
    {
        QFile ini(pasta + QStringLiteral("/tembro.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[geral]\r\nBase de dados TEMBRO=%1\r\n").arg(clube.database).toLatin1());
    }

    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("FILAEVENTOS_SENHAPADRAOADMINISTRADOR"), clube.password);
    ambiente.insert(QStringLiteral("FILAEVENTOS_SUPORTESERVIDOR"), QString());
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(pasta);
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start(programa, {});
    ASSERT_TRUE(processo.waitForStarted(10000));

    // The deferred configuration load stores its defaults in the program's group.
    fb::Connection c;
    c.attach(clube);
    TFDQueryLegado q(&c);
    q.setCommandtext(QStringLiteral("select count(*) from CONFIGURACAO_CPU where grupo = 'FilaEventos' and chave = 'Porta Conexao TCP'"));
    int linhas = 0;
    QElapsedTimer relogio;
    relogio.start();
    while (linhas == 0 && relogio.elapsed() < 20000 && processo.state() == QProcess::Running) {
        QThread::msleep(200);
        q.Open();
        linhas = q.Fields(0).AsInteger();
    }
    EXPECT_EQ(linhas, 1);
    q.setCommandtext(QStringLiteral("select count(*) from CONFIGURACAO_CPU where grupo = 'nome_cpu' and cpu = 1"));
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    // Start-up is over and the board is up: the program waits for the operator.
    QThread::msleep(500);
    EXPECT_EQ(processo.state(), QProcess::Running);

    // SIGTERM ends it the orderly way within 2 s: a normal exit, its attachment gone.
    auto anexos = [&c] { return testing_support::anexosDoPrograma(c); };
    EXPECT_EQ(anexos(), 1);
    processo.terminate();
    EXPECT_TRUE(processo.waitForFinished(2000));
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0);
    EXPECT_EQ(anexos(), 0);
    if (processo.state() != QProcess::NotRunning) {
        processo.kill();
        processo.waitForFinished(5000);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, ProgramaTest, ::testing::Values(Backend::Server), testing_support::backendParamName);

} // namespace
