#include "data/ExecucaoComPainel.h"

#include "data/Operador.h"
#include "data/VigiaResposta.h"
#include "fb/Connection.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace execucaoComPainel {

namespace {

// One worker for the whole program, started on first use: a thread per statement would cost
// more than many statements.
class Trabalhador {
public:
    static Trabalhador &instancia()
    {
        // Never destroyed: its thread waits on it until the process ends.
        static Trabalhador *t = new Trabalhador;
        return *t;
    }

    // Hands `trabalho` over; `fim` is called on the worker when it has run.
    void entrega(const std::function<void()> *trabalho)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        trabalho_ = trabalho;
        terminou_ = false;
        erro_ = nullptr;
        pedido_.notify_one();
    }
    // Waits up to `ms` for the work handed over; true when it has run.
    bool espera(int ms)
    {
        std::unique_lock<std::mutex> trava(mutex_);
        return feito_.wait_for(trava, std::chrono::milliseconds(ms), [this] { return terminou_; });
    }
    std::exception_ptr erro() const { return erro_; }

private:
    Trabalhador()
    {
        thread_ = std::thread([this] { laco(); });
        thread_.detach(); // lives as long as the program; never joined at exit
    }

    void laco()
    {
        for (;;) {
            const std::function<void()> *trabalho = nullptr;
            {
                std::unique_lock<std::mutex> trava(mutex_);
                pedido_.wait(trava, [this] { return trabalho_ != nullptr; });
                trabalho = trabalho_;
            }
            std::exception_ptr erro;
            try {
                (*trabalho)();
            } catch (...) {
                erro = std::current_exception();
            }
            std::lock_guard<std::mutex> trava(mutex_);
            trabalho_ = nullptr;
            erro_ = erro;
            terminou_ = true;
            feito_.notify_one();
        }
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable pedido_, feito_;
    const std::function<void()> *trabalho_ = nullptr;
    bool terminou_ = false;
    std::exception_ptr erro_;
};

bool emExecucao = false;

} // namespace

void executa(const std::function<void()> &trabalho)
{
    // Without a widget application there is nothing to keep painted.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !app->inherits("QApplication") || QThread::currentThread() != app->thread() || emExecucao) {
        trabalho();
        return;
    }
    emExecucao = true;
    Trabalhador &t = Trabalhador::instancia();
    t.entrega(&trabalho);
    QElapsedTimer relogio;
    relogio.start();
    QPointer<QObject> janela;
    bool mostrou = false;
    while (!t.espera(kFatiaMs)) {
        if (!mostrou && relogio.elapsed() >= kAtrasoPainelMs) {
            mostrou = true;
            janela = operador::JanelaParaPainel();
            // A form that already shows a panel (an operation of its own) keeps it as it is.
            if (operador::TemPainel(janela))
                janela = nullptr;
            if (janela)
                operador::MostraPainel(janela, QStringLiteral("Aguarde, ..............."), false);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    }
    if (janela)
        operador::FechaPainel(janela);
    emExecucao = false;
    if (std::exception_ptr erro = t.erro())
        std::rethrow_exception(erro);
}

void vigiada(fb::Connection &conexao, const std::function<void()> &trabalho)
{
    if (!conexao.isRemote()) {
        trabalho();
        return;
    }
    // The server already let this operation down: the window does not wait for it again.
    if (VigiaResposta::semResposta())
        throw VigiaResposta::erroSemResposta("server call");
    VigiaResposta vigia(conexao, VigiaResposta::limitePadrao);
    executa(trabalho);
}

bool emAndamento()
{
    return emExecucao;
}

void naThreadPrincipal(const std::function<void()> &trabalho)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        trabalho();
        return;
    }
    std::exception_ptr erro;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                trabalho();
            } catch (...) {
                erro = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace execucaoComPainel
