#include "data/VigiaResposta.h"

#include "fb/Connection.h"

std::chrono::milliseconds VigiaResposta::limitePadrao{0};

VigiaResposta::VigiaResposta(fb::Connection &conexao, std::chrono::milliseconds limite)
{
    // A statement of the embedded engine waits for no one but this process.
    if (limite.count() <= 0 || !conexao.isAttached() || !conexao.isRemote())
        return;
    vigia_ = std::thread([this, &conexao, limite] {
        std::unique_lock<std::mutex> trava(mutex_);
        if (!fim_.wait_for(trava, limite, [this] { return terminou_; }))
            conexao.abortPendingCall();
    });
}

VigiaResposta::~VigiaResposta()
{
    if (!vigia_.joinable())
        return;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        terminou_ = true;
    }
    fim_.notify_one();
    vigia_.join();
}
