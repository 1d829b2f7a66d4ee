#include "app/SinaisDeTermino.h"

#include "common/ui/Aplicacao.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

int tubo[2] = {-1, -1};  // to the message loop
int vigia[2] = {-1, -1}; // to the thread that bounds the end
volatile std::sig_atomic_t recebido = 0;

// How long the orderly end may take. It rolls back and detaches within a bounded time per
// connection, but a call that waits on a server outside any bound (one run straight on the
// GUI thread while the server does not answer) would hold the program, and the message loop
// that acts on the signal, for ever.
constexpr std::chrono::seconds kLimiteTermino{10};

extern "C" void aoReceberSinal(int sinal)
{
    recebido = 1;
    const char byte = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(tubo[1], &byte, 1);
    [[maybe_unused]] const ssize_t avisado = ::write(vigia[1], &byte, 1);
}

// Wakes at the first signal; a program that has not ended kLimiteTermino later is ended
// there, with status 0 as asked, without the exit handlers (which could wait on that server
// again). Detached: at an ordinary exit it is still blocked in read() and goes with the process.
void vigiaTermino()
{
    char byte;
    while (::read(vigia[0], &byte, 1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(kLimiteTermino);
    ::_exit(0);
}

} // namespace

void InstalaSinaisDeTermino()
{
    if (tubo[0] < 0 && ::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        tubo[0] = tubo[1] = -1;
        return;
    }
    if (vigia[0] < 0) {
        if (::pipe2(vigia, O_CLOEXEC) != 0)
            return;
        // The handler never blocks; the thread waits.
        ::fcntl(vigia[1], F_SETFL, ::fcntl(vigia[1], F_GETFL) | O_NONBLOCK);
        std::thread(vigiaTermino).detach();
    }
    struct sigaction acao = {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}

void AtendeSinaisDeTermino(QObject *dono, std::function<void()> aoTerminar)
{
    if (tubo[0] < 0)
        return;
    // A signal that came before this is already in the pipe: the notifier sees it at the
    // first pass of the event loop.
    auto *notificador = new QSocketNotifier(tubo[0], QSocketNotifier::Read, dono);
    QObject::connect(notificador, &QSocketNotifier::activated, dono, [aoTerminar = std::move(aoTerminar)] {
        char lido[16];
        while (::read(tubo[0], lido, sizeof lido) > 0) {
        }
        aplicacao::solicitaTermino();
        if (aoTerminar)
            aoTerminar();
        // Leaves every running event loop, modal dialogs' included, not just the main one.
        QCoreApplication::exit(0);
    });
}

bool TerminoPorSinal()
{
    return recebido != 0;
}
