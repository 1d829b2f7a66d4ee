// Statements on a server wait with the window painted: a long one puts up the waiting panel
// and lets window events through but no timer; a short one lets nothing through; errors come
// back as they were raised.

#include "common/ui/PainelMensagem.h"
#include "data/ExecucaoComPainel.h"
#include "data/UDMLegadoD7.h"
#include "fb/Error.h"
#include "fb/Transaction.h"
#include "support/DatabaseTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

using testing_support::Backend;
using testing_support::DatabaseTest;

namespace {

// Records what it saw when an event posted from another thread reached it.
class Sonda : public QObject {
public:
    bool chegou = false;
    bool painelVisivel = false;
    int ticksAteEntao = -1;
    QWidget *janela = nullptr;
    const int *ticks = nullptr;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        chegou = true;
        auto *painel = janela->findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8"));
        painelVisivel = painel && painel->isVisible() && painel->text() == QStringLiteral("Aguarde, ...............");
        ticksAteEntao = *ticks;
        return true;
    }
};

class ExecucaoComPainelTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const fb::ConnectionParams p = fresh(db::DatabaseKind::Club);
        conexao.attach(p);
        outra.attach(p);
        TFDQueryLegado ins(&conexao);
        ins.setCommandtext(QStringLiteral("insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (1, 'Local 1', 'T')"));
        ins.ExecSQL();
        janela.resize(400, 300);
        janela.show();
        janela.activateWindow();
        sonda.janela = &janela;
        sonda.ticks = &ticks;
        QObject::connect(&relogio, &QTimer::timeout, [this] { ++ticks; });
    }

    fb::Connection conexao, outra;
    QWidget janela;
    Sonda sonda;
    QTimer relogio;
    int ticks = 0;
};

TEST_P(ExecucaoComPainelTest, ALongStatementShowsThePanelAndKeepsTheWindowServedButRunsNoTimer)
{
    // Another station holds the row; ours waits for it until that station commits.
    fb::Transaction segura(outra);
    segura.start();
    TFDQueryLegado trava(&outra, &segura);
    trava.setCommandtext(QStringLiteral("update EVENTOS set DESCRICAO = 'outra' where CODIGO = 1"));
    trava.ExecSQL();

    std::atomic<bool> liberou{false};
    std::thread estacao([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(execucaoComPainel::kAtrasoPainelMs + 400));
        QCoreApplication::postEvent(&sonda, new QEvent(QEvent::User));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        segura.commit();
        liberou = true;
    });
    relogio.start(5);
    fb::Transaction minha(conexao);
    minha.start();
    TFDQueryLegado atualiza(&conexao, &minha);
    atualiza.setCommandtext(QStringLiteral("update EVENTOS set DESCRICAO = 'minha' where CODIGO = 1"));
    // The other station's change is committed while ours waits: a conflict, raised here
    // as the server raised it on the worker.
    bool conflito = false;
    try {
        atualiza.ExecSQL();
    } catch (const fb::Error &e) {
        conflito = e.isConflict();
    }
    relogio.stop();
    estacao.join();
    minha.rollback();
    EXPECT_TRUE(liberou);
    EXPECT_TRUE(conflito);
    EXPECT_TRUE(sonda.chegou);
    EXPECT_TRUE(sonda.painelVisivel);
    EXPECT_EQ(sonda.ticksAteEntao, 0);
    // The panel went with the statement.
    EXPECT_EQ(janela.findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8")), nullptr);
}

TEST_P(ExecucaoComPainelTest, AShortStatementLetsNothingThrough)
{
    TFDQueryLegado q(&conexao);
    q.setCommandtext(QStringLiteral("select DESCRICAO from EVENTOS where CODIGO = 1"));
    // Only a statement that ended within the first slice tells anything: a busy machine can
    // make this one take longer, and then letting events through is right. So it runs until
    // one run is that short (nearly always the first).
    bool julgada = false;
    for (int vez = 0; vez < 20 && !julgada; ++vez) {
        sonda.chegou = false;
        QCoreApplication::postEvent(&sonda, new QEvent(QEvent::User));
        QElapsedTimer relogio;
        relogio.start();
        q.Open();
        const bool curta = relogio.elapsed() < execucaoComPainel::kFatiaMs;
        EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("Local 1"));
        if (curta) {
            julgada = true;
            EXPECT_FALSE(sonda.chegou);
        }
        QCoreApplication::sendPostedEvents(&sonda);
        EXPECT_TRUE(sonda.chegou);
        q.Close();
    }
    EXPECT_TRUE(julgada) << "no run of the statement ended within one slice";

    // An error of the server comes back with its codes.
    q.setCommandtext(QStringLiteral("select NAO_EXISTE from EVENTOS"));
    try {
        q.Open();
        ADD_FAILURE() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.sqlCode(), -206);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidor, ExecucaoComPainelTest, ::testing::Values(Backend::Server), testing_support::backendParamName);

} // namespace
