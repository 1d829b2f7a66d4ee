// The board on a server that stops answering (its process frozen, as a hung host or a silent
// network leaves it): the click's handler ends within the answer limit while the window keeps
// painting, the operator gets one message, nothing is written, and once the server answers
// again the next operation works. These tests freeze the test server, so they run alone.

#include "common/ui/Aplicacao.h"
#include "data/VigiaResposta.h"
#include "fb/Error.h"
#include "support/QuadroDeTeste.h"
#include "support/ServidorDeTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using namespace testing_support::servidor_de_teste;

namespace {

constexpr auto kLimite = std::chrono::seconds(3);

const QString kSemConexao = QStringLiteral("A conexão com o banco de dados foi perdida. Nada foi gravado; quando o servidor "
                                           "voltar a responder, confira a fila e repita a operação.");

void sinal(const QString &pid, const char *qual)
{
    QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(qual), pid});
}

// Freezes the server; it is resumed on destruction, and by a helper thread after `seguranca`
// whatever happens, so that code that waits for the server without a bound fails the test
// instead of hanging it.
class Congelamento {
public:
    Congelamento(QString pid, std::chrono::seconds seguranca) : pid_(std::move(pid))
    {
        sinal(pid_, "-STOP");
        guarda_ = std::thread([this, seguranca] {
            std::unique_lock<std::mutex> trava(mutex_);
            if (!fim_.wait_for(trava, seguranca, [this] { return descongelado_; }))
                sinal(pid_, "-CONT");
        });
    }
    ~Congelamento() { descongela(); }
    void descongela()
    {
        if (!guarda_.joinable())
            return;
        sinal(pid_, "-CONT");
        {
            std::lock_guard<std::mutex> trava(mutex_);
            descongelado_ = true;
        }
        fim_.notify_one();
        guarda_.join();
    }

private:
    QString pid_;
    std::mutex mutex_;
    std::condition_variable fim_;
    bool descongelado_ = false;
    std::thread guarda_;
};

// Notes when a widget paints while a helper thread asks it to repaint through the event
// queue every 50 ms (the window's timers do not run while it waits for the server; the window
// system's requests do, and these stand for them).
class ContaPinturas : public QObject {
public:
    explicit ContaPinturas(QWidget *alvo) : alvo_(alvo)
    {
        relogio_.start();
        alvo_->installEventFilter(this);
        pedidos_ = std::thread([this] {
            while (!fim_) {
                QMetaObject::invokeMethod(alvo_, [this] { alvo_->update(); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~ContaPinturas() override
    {
        fim_ = true;
        pedidos_.join();
        alvo_->removeEventFilter(this);
    }
    int pinturas() const { return pinturas_; }
    // The longest time without a paint, up to now.
    qint64 maiorIntervaloMs() const { return std::max(maiorIntervalo_, relogio_.elapsed() - ultima_); }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == alvo_ && evento->type() == QEvent::Paint) {
            ++pinturas_;
            const qint64 agora = relogio_.elapsed();
            maiorIntervalo_ = std::max(maiorIntervalo_, agora - ultima_);
            ultima_ = agora;
        }
        return false;
    }

private:
    QWidget *alvo_;
    std::atomic<bool> fim_{false};
    std::thread pedidos_;
    QElapsedTimer relogio_;
    int pinturas_ = 0;
    qint64 ultima_ = 0;
    qint64 maiorIntervalo_ = 0;
};

struct QuadroCongelado : ::testing::Test {
    void SetUp() override
    {
        if (pastaServidor().isEmpty() || portaServidor() == 0 || pidServidor().isEmpty()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_SERVER_DIR/FB_TEST_SERVER_PORT are not set: start the server with scripts/start-test-server.sh";
            GTEST_SKIP() << "the server was not started by scripts/start-test-server.sh";
        }
        t = std::make_unique<QuadroDeTeste>(Backend::Server);
        t->entrada(10, 1001, QStringLiteral("7"));
        t->entrada(10, 1002, QStringLiteral("7"));
        t->abre();
        t->seleciona(10);
        limiteAntes = VigiaResposta::limitePadrao;
        VigiaResposta::limitePadrao = kLimite;
        DM->Tentativas_reconexao = 2;
        DM->SQLConnection1.Conexao().setRecoveryPause(std::chrono::milliseconds(200));
        t->m.dialogos.pedidos.clear();
    }
    void TearDown() override
    {
        dialogos::instalaExecutorModal({});
        congelado.reset(); // resumed even when an expectation failed
        if (t) {
            VigiaResposta::limitePadrao = limiteAntes;
            t.reset();
        }
        aplicacao::esqueceTermino();
    }
    void congela() { congelado = std::make_unique<Congelamento>(pidServidor(), kLimite + std::chrono::seconds(12)); }

    // Runs a click's handler as the program does: what it throws reaches the operator through
    // the application's message. Returns how long it took.
    qint64 clica(const std::function<void()> &handler)
    {
        ContaPinturas conta(t->quadro->lblBio);
        QElapsedTimer relogio;
        relogio.start();
        try {
            handler();
        } catch (const std::exception &erro) {
            aplicacao::mostraErro(erro);
        }
        const qint64 ms = relogio.elapsed();
        pinturas = conta.pinturas();
        semPintar = conta.maiorIntervaloMs();
        return ms;
    }
    int conta(const QString &sql) { return t->clube(sql).rows[0][0].toInt(); }

    std::unique_ptr<QuadroDeTeste> t;
    std::unique_ptr<Congelamento> congelado;
    std::chrono::milliseconds limiteAntes{0};
    int pinturas = 0;
    qint64 semPintar = 0; // the longest time the window went without painting during the click
};

constexpr qint64 kTetoMs = std::chrono::duration_cast<std::chrono::milliseconds>(kLimite).count() + 2000;
// Repaints are asked for every 50 ms: a longer pause than this means the window hung.
constexpr qint64 kPausaMaximaMs = 1000;

} // namespace

TEST_F(QuadroCongelado, AClickOnALocationEndsWithinTheLimitPaintingAndSaysSoOnce)
{
    PainelClicavel *areia = t->local(20);
    ASSERT_NE(areia, nullptr);
    congela();
    const qint64 ms = clica([&] { t->quadro->SelecionaLocal(areia); });

    EXPECT_LT(ms, kTetoMs);
    EXPECT_GT(pinturas, 0) << "the window did not repaint while the click waited for the server";
    EXPECT_LT(semPintar, kPausaMaximaMs) << "the window stopped painting while the click waited for the server";
    ASSERT_EQ(t->m.dialogos.textos().size(), 1) << t->m.dialogos.textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(t->m.dialogos.textos()[0].startsWith(QStringLiteral("Sem conexão com o banco de dados")))
        << t->m.dialogos.textos()[0].toStdString();
    EXPECT_FALSE(aplicacao::terminoSolicitado());

    // The server answers again: the next click shows the location and listens for it.
    congelado.reset();
    t->m.dialogos.pedidos.clear();
    clica([&] { t->seleciona(10); });
    EXPECT_TRUE(t->m.dialogos.textos().isEmpty()) << t->m.dialogos.textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(t->cartoes().size(), 2);
}

TEST_F(QuadroCongelado, ACourtEntryEndsWithinTheLimitPaintingWithOneMessageAndNothingWritten)
{
    struct Caso {
        const char *nome;
        bool comDialogoAberto; // frozen while the operator picks the court, or before the click
        QString mensagem;      // how the operator's message starts
    };
    const Caso casos[] = {
        {"frozen before the click", false, QStringLiteral("Sem conexão com o banco de dados")},
        {"frozen while the court is chosen", true, kSemConexao},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        t->m.dialogos.pedidos.clear();
        if (caso.comDialogoAberto)
            QuadroDeTeste::respondeQuadra(102, [this] { congela(); });
        else {
            QuadroDeTeste::respondeQuadra(102, [] {});
            congela();
        }
        // Through the menu's action, as the operator reaches it.
        const qint64 ms = clica([&] { t->quadro->RealizaEntrada->trigger(); });

        EXPECT_LT(ms, kTetoMs);
        EXPECT_GT(pinturas, 0) << "the window did not repaint while the entry waited for the server";
        EXPECT_LT(semPintar, kPausaMaximaMs) << "the window stopped painting while the entry waited for the server";
        ASSERT_EQ(t->m.dialogos.textos().size(), 1) << t->m.dialogos.textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(t->m.dialogos.textos()[0].startsWith(caso.mensagem)) << t->m.dialogos.textos()[0].toStdString();
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        EXPECT_EQ(t->cartoes().size(), 2);

        congelado.reset();
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where PAGO = 'T'")), 0);
    }

    // The server answers again: the next entry reconnects and goes through.
    t->m.dialogos.pedidos.clear();
    QuadroDeTeste::respondeQuadra(102, [] {});
    clica([&] { t->quadro->RealizaEntrada->trigger(); });
    EXPECT_TRUE(t->m.dialogos.textos().isEmpty()) << t->m.dialogos.textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where CODACOMODACAO = 102")), 2);
    EXPECT_TRUE(t->cartoes().empty());
}
