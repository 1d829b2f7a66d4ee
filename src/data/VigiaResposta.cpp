// The answer watchdog of server calls and the time limit of the window's operations.

#include "data/VigiaResposta.h"

#include "fb/Connection.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

std::chrono::milliseconds VigiaResposta::limitePadrao{0};

namespace {

using Relogio = std::chrono::steady_clock;

// Read by the worker thread that runs the GUI thread's calls (the reattachment's timeout),
// written by the GUI thread and by the watchdog: atomics.
std::atomic<Relogio::rep> prazo{0};        // end of the GUI thread's watched call; 0: none
std::atomic<bool> esgotado{false};         // the server did not answer within a limit
int profundidadeOperacao = 0;              // GUI thread only
int profundidadeVigia = 0;                 // GUI thread only

bool naThreadPrincipal()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

VigiaResposta::Operacao::Operacao()
{
    if (!naThreadPrincipal())
        return;
    ativa_ = true;
    if (profundidadeOperacao++ == 0)
        esgotado = false;
}

VigiaResposta::Operacao::~Operacao()
{
    if (ativa_ && --profundidadeOperacao == 0)
        esgotado = false;
}

std::chrono::milliseconds VigiaResposta::restante()
{
    const Relogio::rep fim = prazo.load();
    if (fim == 0)
        return limitePadrao.count() > 0 ? limitePadrao : std::chrono::milliseconds(-1);
    const auto falta = Relogio::duration(fim) - Relogio::now().time_since_epoch();
    return std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(falta));
}

bool VigiaResposta::semResposta()
{
    return esgotado.load();
}

fb::Error VigiaResposta::erroSemResposta(const char *chamada)
{
    return fb::Error(QString::fromLatin1(chamada),
                     QStringLiteral("Sem conexão com o banco de dados: o servidor não respondeu. "
                                    "O programa tenta conectar de novo na próxima operação."),
                     isc_network_error, -902, QStringLiteral("08006"), {isc_network_error});
}

// The watchdog thread of every watched call, started with the first one and never ended.
class Vigias {
public:
    static Vigias &instancia()
    {
        // Never destroyed: its thread waits on it until the process ends.
        static Vigias *v = new Vigias;
        return *v;
    }

    void acompanha(VigiaResposta *vigia)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        ativos_.push_back(vigia);
        // The thread sleeps until a deadline that comes first (a call ended since leaves its
        // deadline behind; the thread looks again then): it is woken only when this one is
        // earlier, so one call after another costs it nothing.
        if (vigia->proximoCorte_ < acordaEm_)
            mudou_.notify_one();
    }

    // Once it returns, the thread no longer touches `vigia` (an abort under way ends first).
    void larga(VigiaResposta *vigia)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        ativos_.erase(std::find(ativos_.begin(), ativos_.end(), vigia));
    }

private:
    Vigias()
    {
        std::thread([this] { laco(); }).detach();
    }

    void laco()
    {
        std::unique_lock<std::mutex> trava(mutex_);
        for (;;) {
            const Relogio::time_point agora = Relogio::now();
            acordaEm_ = Relogio::time_point::max();
            for (VigiaResposta *v : ativos_) {
                if (v->proximoCorte_ <= agora) {
                    esgotado = true;
                    // Closed until the call returns: a reattachment made meanwhile (its attach
                    // bounded by the time left, now none) is closed too, so nothing waits past
                    // the limit.
                    v->conexao_->abortPendingCall();
                    v->proximoCorte_ = agora + std::chrono::milliseconds(200);
                }
                acordaEm_ = std::min(acordaEm_, v->proximoCorte_);
            }
            if (acordaEm_ == Relogio::time_point::max())
                mudou_.wait(trava);
            else
                mudou_.wait_until(trava, acordaEm_);
        }
    }

    std::mutex mutex_;
    std::condition_variable mudou_;
    std::vector<VigiaResposta *> ativos_;
    Relogio::time_point acordaEm_ = Relogio::time_point::max();
};

VigiaResposta::VigiaResposta(fb::Connection &conexao, std::chrono::milliseconds limite)
{
    // A statement of the embedded engine waits for no one but this process.
    if (limite.count() <= 0 || !conexao.isRemote())
        return;
    if (naThreadPrincipal() && profundidadeVigia++ == 0) {
        marcaPrazo_ = true;
        if (profundidadeOperacao == 0)
            esgotado = false; // outside an operation each call has its own limit
        prazo = (Relogio::now() + limite).time_since_epoch().count();
    }
    conexao_ = &conexao;
    proximoCorte_ = Relogio::now() + limite;
    Vigias::instancia().acompanha(this);
}

VigiaResposta::~VigiaResposta()
{
    if (marcaPrazo_ && --profundidadeVigia == 0) {
        prazo = 0;
        // Outside an operation each call has its own limit: the next one waits again.
        if (profundidadeOperacao == 0)
            esgotado = false;
    }
    if (conexao_)
        Vigias::instancia().larga(this);
}
