// Connection recovery across a restart of the Firebird server process. These tests stop the
// test server and start it again, so they run alone (see CMakeLists.txt).

#include "common/ui/Aplicacao.h"
#include "fb/Error.h"
#include "support/ModuloDados.h"
#include "support/ServidorDeTeste.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::ModuloDados;

namespace {

using namespace testing_support::servidor_de_teste;

// Fixture for the cases that stop the server and start it again. It needs the server started by
// the script, because paraServidor and religaServidorDepoisDe act on that process; without it a
// case is skipped, or fails when a server is required. Each test builds its own data module.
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
        // gtest calls TearDown even after a skip or a failed assertion, so m may be null here,
        // which reset accepts. The wait comes first: a test can end while the server is still
        // coming up, and the next one needs it running.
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
    // Only schedules the start: the call has to return while the server is still down, so that
    // Open below meets the outage. The 300 ms pause from SetUp leaves room for several attempts in
    // 1.5 s.
    religaServidorDepoisDe(1.5);
    dm->q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    dm->q.Open();
    EXPECT_EQ(dm->q.Fields(0).AsInteger(), 1);
    // Several attempts found the server down before one connected; connecting reset the count.
    EXPECT_EQ(dm->Conta_tentativas, 0);
    EXPECT_TRUE(dm->Log_Banco.startsWith(QStringLiteral("Tentativa de conexão ")));
    // Split on spaces, "Tentativa de conexão 2" gives 0 "Tentativa", 1 "de", 2 "conexão" and 3 the
    // attempt number.
    EXPECT_GE(dm->Log_Banco.section(QLatin1Char(' '), 3, 3).toInt(), 2) << dm->Log_Banco.toStdString();
}

TEST_F(ReinicioServidor, AWriteGroupCutByARestartCommitsNothing)
{
    dm->IniciaTransacao(9);
    dm->SQL.setCommandtext(QStringLiteral("insert into bancos (codigo, nome) values (1, 'Antes')"));
    ASSERT_TRUE(dm->ExecutaSqlCommit(true, false, QStringLiteral("Teste")));
    paraServidor();
    religaServidorDepoisDe(0.5);
    // The first insert was still uncommitted when the server stopped, so it is lost. Reconnecting
    // and running just this one would commit half a group; the call has to return false and leave
    // neither row.
    dm->SQL.setCommandtext(QStringLiteral("insert into bancos (codigo, nome) values (2, 'Depois')"));
    EXPECT_FALSE(dm->ExecutaSqlCommit(true, true, QStringLiteral("Teste")));
    EXPECT_EQ(m->dialogos.textos(), QStringList{TDM::kMensagemSemConexao});
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    esperaServidor();
    EXPECT_EQ(contaBancos(), 0);
}

TEST_F(ReinicioServidor, AServerThatStaysDownExhaustsTheBudget)
{
    dm->Tentativas_reconexao = 3;
    paraServidor();
    dm->q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    EXPECT_THROW(dm->q.Open(), fb::Error);
    // With a budget of 3 the counter stands at 4 when Open gives up, one past the limit. It is
    // back at 0 after the successful Open at the end.
    EXPECT_EQ(dm->Conta_tentativas, 4);
    EXPECT_FALSE(dm->SQLConnection1.Connected());
    religaServidorDepoisDe(0);
    esperaServidor();
    dm->q.Open();
    EXPECT_EQ(dm->q.Fields(0).AsInteger(), 1);
    EXPECT_EQ(dm->Conta_tentativas, 0);
}

} // namespace

TEST(ServidorSemResposta, AStatementWaitingForAServerThatStoppedAnsweringEndsAfterTheLimit)
{
    if (!testing_support::serverAvailable() || pastaServidor().isEmpty()) {
        if (testing_support::serverRequired())
            FAIL() << "the test server was not started by scripts/start-test-server.sh";
        GTEST_SKIP() << "no private test server";
    }
    ModuloDados m(Backend::Server);
    m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\nEspera resposta=1\r\n"));
    TDM &dm = m.inicia();
    ASSERT_TRUE(dm.Configuracoes_realizadas);
    dm.Tentativas_reconexao = 1;
    dm.SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(100));

    // The server process is frozen: connections stay open, nothing answers.
    const QString pid = pidServidor();
    ASSERT_FALSE(pid.isEmpty());
    // Declared after m, so destroyed before it: however the test ends, the guard acts before the
    // module is torn down. It is also in place before the STOP signal, so a failed assertion below
    // cannot bypass it.
    const testing_support::servidor_de_teste::RetomaServidorAoFim descongela{pid};
    ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid}), 0);

    dm.q.setCommandtext(QStringLiteral("select count(*) from padrao"));
    try {
        dm.q.Open();
        // FAIL returns from the test instead of throwing, so the handler below sees only the
        // library's own error.
        FAIL() << "a statement ran on a frozen server";
    } catch (const fb::Error &erro) {
        EXPECT_TRUE(erro.isConnectionLost());
        EXPECT_TRUE(erro.message().startsWith(QStringLiteral("Sem conexão com o banco de dados"))) << erro.message().toStdString();
    }
    EXPECT_FALSE(aplicacao::terminoSolicitado());

    // Once it answers again, the next statement reconnects.
    QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), pid});
    dm.q.Open();
    EXPECT_EQ(dm.q.Fields(0).AsInteger(), 1);
}
