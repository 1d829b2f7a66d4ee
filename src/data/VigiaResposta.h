#pragma once
// Bounds how long a statement waits for a server that stops answering (a hung server or a
// network cut that leaves no trace): past the limit the attachment is closed on this side,
// the statement returns with a lost-connection error and the recovery takes over.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fb {
class Connection;
}

class VigiaResposta {
public:
    // Watches `conexao` until destroyed; `limite` zero or negative watches nothing.
    VigiaResposta(fb::Connection &conexao, std::chrono::milliseconds limite);
    ~VigiaResposta();
    VigiaResposta(const VigiaResposta &) = delete;
    VigiaResposta &operator=(const VigiaResposta &) = delete;

    // The limit of every statement of the data module (milliseconds; 0: none).
    static std::chrono::milliseconds limitePadrao;

private:
    std::mutex mutex_;
    std::condition_variable fim_;
    bool terminou_ = false;
    std::thread vigia_;
};
