#pragma once
// Bounds how long a statement waits for a server that stops answering (a hung server or a
// network cut that leaves no trace): past the limit the attachment is closed on this side,
// the statement returns with a lost-connection error and the recovery takes over.
//
// The limit bounds the whole call, a reconnection inside it included: the recovery asks
// restante() and gives up once it is spent. Inside an operation of the window (Operacao), a
// server that did not answer in time is not waited for again: every later call of the same
// operation fails at once (semResposta), so one click costs the limit once, not once per call.

#include <chrono>

namespace fb {
class Connection;
class Error;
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

    // One operation of the window (a click and what it runs): opened on the GUI thread,
    // nested ones join the outer one. Elsewhere it does nothing.
    class Operacao {
    public:
        Operacao();
        ~Operacao();
        Operacao(const Operacao &) = delete;
        Operacao &operator=(const Operacao &) = delete;

    private:
        bool ativa_ = false;
    };

    // Time left to the watched call of the GUI thread under way (what a reattachment inside it
    // may still wait); the default limit when none is watched; zero once spent. Negative: no
    // limit at all.
    static std::chrono::milliseconds restante();
    // The current operation (or, outside one, the watched call under way) already met a server
    // that did not answer in time.
    static bool semResposta();
    // The lost-connection error of a call refused because of that, in the operator's words.
    static fb::Error erroSemResposta(const char *chamada);

private:
    friend class Vigias;
    bool marcaPrazo_ = false;
    // Watched by the one watchdog thread of the program (a thread started per call would cost
    // the call more than its statement): the connection and when it is next aborted.
    fb::Connection *conexao_ = nullptr;
    std::chrono::steady_clock::time_point proximoCorte_;
};
