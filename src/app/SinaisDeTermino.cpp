#include "app/SinaisDeTermino.h"

#include "common/ui/Aplicacao.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int tubo[2] = {-1, -1};

extern "C" void aoReceberSinal(int sinal)
{
    const char byte = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(tubo[1], &byte, 1);
}

void criaTubo(QObject *dono)
{
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        tubo[0] = tubo[1] = -1;
        return;
    }
    auto *notificador = new QSocketNotifier(tubo[0], QSocketNotifier::Read, dono);
    QObject::connect(notificador, &QSocketNotifier::activated, dono, [] {
        char lido[16];
        while (::read(tubo[0], lido, sizeof lido) > 0) {
        }
        aplicacao::solicitaTermino();
        // Leaves every running event loop, modal dialogs' included, not just the main one.
        QCoreApplication::exit(0);
    });
}

} // namespace

void InstalaSinaisDeTermino(QObject *dono)
{
    if (tubo[0] < 0)
        criaTubo(dono);
    if (tubo[0] < 0)
        return;
    struct sigaction acao = {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}
