// Connection recovery across a restart of the Firebird server process. These tests stop the
// test server and start it again, so they run alone (see CMakeLists.txt).

#include "common/ui/Aplicacao.h"
#include "fb/Error.h"
#include "support/ModuloDados.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::ModuloDados;

namespace {

// The private test server (scripts/start-test-server.sh): its port, its folder with the
// script that starts it and the file with its process id.
quint16 portaServidor()
{
    return static_cast<quint16>(qEnvironmentVariableIntValue("FB_TEST_SERVER_PORT"));
}
QString pastaServidor()
{
    return qEnvironmentVariable("FB_TEST_SERVER_DIR");
}

bool servidorAtende()
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), portaServidor());
    return s.waitForConnected(200);
}

void paraServidor()
{
    QFile arquivo(pastaServidor() + QStringLiteral("/servidor.pid"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << "no process id of the test server";
    const QString pid = QString::fromLatin1(arquivo.readAll()).trimmed();
    QProcess::execute(QStringLiteral("kill"), {pid});
    for (int i = 0; i < 100 && servidorAtende(); ++i)
        QThread::msleep(100);
    ASSERT_FALSE(servidorAtende()) << "the server did not stop";
}

// Starts the server again after `espera`, without waiting for it: the test goes on meanwhile.
void religaServidorDepoisDe(double espera)
{
    const QString comando = QStringLiteral("sleep %1; bash '%2/inicia.sh'").arg(espera).arg(pastaServidor());
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("bash"), {QStringLiteral("-c"), comando}));
}

void esperaServidor()
{
    for (int i = 0; i < 150 && !servidorAtende(); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(servidorAtende()) << "the server did not come back";
}

class ReinicioServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        if (pastaServidor().isEmpty() || portaServidor() == 0) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_SERVER_DIR/FB_TEST_SERVER_PORT are not set: start the server with scripts/start-test-server.sh";
            GTEST_SKIP() << "the server was not started by scripts/start-test-server.sh: it is not restarted here";
        }
        m = std::make_unique<ModuloDados>(Backend::Server);
        m->configuraPadrao();
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        dm->SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        esperaServidor();
        m.reset();
    }
    int contaBancos() { return m->consultaClube(QStringLiteral("select count(*) from bancos")).rows[0][0].toInt(); }

    std::unique_ptr<ModuloDados> m;
    TDM *dm = nullptr;
};

TEST_F(ReinicioServidor, AReadWaitsForTheServerToComeBackWithinTheBudget)
{
    paraServidor();
    religaServidorDepoisDe(1.5);
    dm->q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    dm->q.Open();
    EXPECT_EQ(dm->q.Fields(0).AsInteger(), 1);
    // Several attempts found the server down before one connected; connecting reset the count.
    EXPECT_EQ(dm->Conta_tentativas, 0);
    EXPECT_TRUE(dm->Log_Banco.startsWith(QStringLiteral("Tentativa de conexão ")));
    EXPECT_GE(dm->Log_Banco.section(QLatin1Char(' '), 3, 3).toInt(), 2) << dm->Log_Banco.toStdString();
}

TEST_F(ReinicioServidor, AWriteGroupCutByARestartCommitsNothing)
{
    dm->IniciaTransacao(9);
    dm->SQL.setCommandtext(QStringLiteral("insert into bancos (codigo, nome) values (1, 'Antes')"));
    ASSERT_TRUE(dm->ExecutaSqlCommit(true, false, QStringLiteral("Teste")));
    paraServidor();
    religaServidorDepoisDe(0.5);
    dm->SQL.setCommandtext(QStringLiteral("insert into bancos (codigo, nome) values (2, 'Depois')"));
    m->dialogos.responde(dialogos::Botao::Ok);
    m->dialogos.responde(dialogos::Botao::Nao);
    EXPECT_FALSE(dm->ExecutaSqlCommit(true, true, QStringLiteral("Teste")));
    EXPECT_TRUE(aplicacao::terminoSolicitado());
    esperaServidor();
    EXPECT_EQ(contaBancos(), 0);
}

TEST_F(ReinicioServidor, AServerThatStaysDownExhaustsTheBudget)
{
    dm->Tentativas_reconexao = 3;
    paraServidor();
    dm->q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    EXPECT_THROW(dm->q.Open(), fb::Error);
    EXPECT_EQ(dm->Conta_tentativas, 4);
    EXPECT_FALSE(dm->SQLConnection1.Connected());
    religaServidorDepoisDe(0);
    esperaServidor();
    dm->q.Open();
    EXPECT_EQ(dm->q.Fields(0).AsInteger(), 1);
    EXPECT_EQ(dm->Conta_tentativas, 0);
}

} // namespace
