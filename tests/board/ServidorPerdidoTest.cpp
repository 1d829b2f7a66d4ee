// The board on a server that goes away in the middle of an operation: one clear message,
// nothing written, the program goes on, and the board works again once the server is back.
// These tests stop the test server, so they run alone (see CMakeLists.txt).

#include "common/ui/Aplicacao.h"
#include "fb/Error.h"
#include "components/USelecionaCOMBO.h"
#include "data/RecargaAoVivo.h"
#include "support/EsperaEventos.h"
#include "support/QuadroDeTeste.h"
#include "support/ServidorDeTeste.h"

#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using testing_support::esperaAte;
using namespace testing_support::servidor_de_teste;

namespace {

const QString kSemConexao = QStringLiteral("A conexão com o banco de dados foi perdida. Nada foi gravado; quando o servidor "
                                           "voltar a responder, confira a fila e repita a operação.");

struct QuadroNoServidor : ::testing::Test {
    void SetUp() override
    {
        if (pastaServidor().isEmpty() || portaServidor() == 0) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_SERVER_DIR/FB_TEST_SERVER_PORT are not set: start the server with scripts/start-test-server.sh";
            GTEST_SKIP() << "the server was not started by scripts/start-test-server.sh";
        }
        t = std::make_unique<QuadroDeTeste>(Backend::Server);
        a = t->entrada(10, 1001, QStringLiteral("7"));
        t->entrada(10, 1002, QStringLiteral("7"));
        t->abre();
        t->seleciona(10);
        DM->Tentativas_reconexao = 2;
        DM->SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(200));
    }
    void TearDown() override
    {
        dialogos::instalaExecutorModal({});
        if (t) {
            if (!servidorAtende()) {
                religaServidorDepoisDe(0);
                esperaServidor();
            }
            t.reset();
        }
        aplicacao::esqueceTermino();
    }
    // Answers the court dialog with court 102 after `antes`.
    void respondeQuadra(std::function<void()> antes) { QuadroDeTeste::respondeQuadra(102, std::move(antes)); }
    int conta(const QString &sql) { return t->clube(sql).rows[0][0].toInt(); }

    std::unique_ptr<QuadroDeTeste> t;
    int a = 0;
};

} // namespace

TEST_F(QuadroNoServidor, ACourtEntryCutByTheServersStopEndsInOneMessageAndTheBoardWorksWhenItReturns)
{
    struct Caso {
        const char *nome;
        bool noMeio; // stopped after the team's rows were locked, or before the group starts
    };
    for (const Caso caso : {Caso{"before the group", false}, Caso{"in the middle of the group", true}}) {
        SCOPED_TRACE(caso.nome);
        t->m.dialogos.pedidos.clear();
        if (caso.noMeio) {
            respondeQuadra([] {});
            DM->SQL.AfterScroll = [](TFDQueryLegado &q) {
                if (q.commandtext().contains(QLatin1String("with lock")) && q.commandtext().contains(QLatin1String("cadastrados"))) {
                    DM->SQL.AfterScroll = nullptr;
                    paraServidor();
                }
            };
        } else {
            respondeQuadra([] { paraServidor(); });
        }
        TFrmFilaEventos &f = *t->quadro;
        f.RealizaEntradaClick();
        DM->SQL.AfterScroll = nullptr;

        EXPECT_EQ(t->m.dialogos.textos(), QStringList{kSemConexao});
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        EXPECT_EQ(t->cartoes().size(), 2);

        religaServidorDepoisDe(0);
        esperaServidor();
        t->m.dialogos.pedidos.clear();
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where PAGO = 'T'")), 0);
    }

    // The server is back: the next operation reconnects and goes through.
    TFrmFilaEventos &f = *t->quadro;
    respondeQuadra([] {});
    f.RealizaEntradaClick();
    EXPECT_TRUE(t->m.dialogos.textos().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where CODACOMODACAO = 102")), 2);
    EXPECT_TRUE(t->cartoes().isEmpty());
}

TEST_F(QuadroNoServidor, AReadWithTheServerGoneSaysSoInTheOperatorsWords)
{
    paraServidor();
    try {
        t->quadro->CarregaFila();
        FAIL() << "the reload read nothing and said nothing";
    } catch (const fb::Error &erro) {
        EXPECT_TRUE(erro.isConnectionLost());
        EXPECT_TRUE(erro.message().startsWith(QStringLiteral("Sem conexão com o banco de dados: o servidor não respondeu.")))
            << erro.message().toStdString();
    }
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_F(QuadroNoServidor, AReloadOwedWhenTheServerWentAwayTellsNothingMoreAndIsDoneWhenItReturns)
{
    TFrmFilaEventos &f = *t->quadro;
    ASSERT_TRUE(esperaAte([&] { return f.Recarga()->Ouvindo(); }));
    // While the operator picks a court, another station adds an entry (its reload waits for
    // the operation) and then the server goes away.
    respondeQuadra([&] {
        t->entrada(10, 1003, QStringLiteral("9"));
        ASSERT_TRUE(esperaAte([&] { return f.Recarga()->Pendente(); }));
        paraServidor();
    });
    f.RealizaEntrada->trigger();
    dialogos::instalaExecutorModal({});
    ASSERT_EQ(t->m.dialogos.textos(), QStringList{kSemConexao});
    ASSERT_TRUE(f.Recarga()->Pendente());

    // The owed reload, as the event loop runs it once the operation is over: what escapes it
    // reaches the operator through the program's error handler.
    try {
        f.Recarga()->Pede();
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
    }
    EXPECT_EQ(t->m.dialogos.textos(), QStringList{kSemConexao}) << "one outage, one message";
    EXPECT_TRUE(f.Recarga()->Pendente());
    EXPECT_FALSE(aplicacao::terminoSolicitado());

    // The server is back: the board reattaches by itself and shows the entry it missed.
    religaServidorDepoisDe(0);
    esperaServidor();
    EXPECT_TRUE(esperaAte([&] { return t->cartoes().size() == 3 && !f.Recarga()->Pendente(); }, 20000));
    EXPECT_EQ(t->m.dialogos.textos(), QStringList{kSemConexao});
}
