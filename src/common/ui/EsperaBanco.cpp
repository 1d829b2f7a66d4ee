// Running database work on a worker thread behind the wait dialog.

#include "common/ui/EsperaBanco.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace esperabanco {

namespace {

QDialog *criaDialogo()
{
    // CustomizeWindowHint with just the title hint leaves out the close button, so the dialog
    // stays until executa deletes it.
    auto *dialogo = new QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialogo->setObjectName(QLatin1String(kNomeDialogo));
    dialogo->setWindowTitle(QString::fromUtf8(kLegenda));
    dialogo->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(dialogo);
    auto *aviso = new QLabel(QString::fromUtf8(kAviso), dialogo);
    aviso->setObjectName(QStringLiteral("Aviso"));
    layout->addWidget(aviso);
    return dialogo;
}

} // namespace

void executa(const std::function<void()> &trabalho)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        trabalho();
        return;
    }

    // An exception cannot cross threads by itself: the worker stores it here and the caller
    // rethrows it at the end.
    std::exception_ptr erro;
    std::unique_ptr<QThread> trabalhador(QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    QEventLoop espera;
    // finished is emitted on the worker; the queued quit reaches the loop even when the work
    // ends before exec() starts.
    QObject::connect(trabalhador.get(), &QThread::finished, &espera, &QEventLoop::quit);
    // Stays null when the work ends before the delay, say after 300 ms of the 500, and deleting
    // null below is harmless.
    QPointer<QDialog> dialogo;
    QTimer atraso;
    atraso.setSingleShot(true);
    QObject::connect(&atraso, &QTimer::timeout, &espera, [&dialogo] {
        dialogo = criaDialogo();
        dialogo->show();
    });

    trabalhador->start();
    atraso.start(kAtrasoMs);
    // Keeps the caller's thread painting and its timers running, while user input is held back.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    atraso.stop();
    // The thread must be over before `erro` is read and before the locals it captured by reference
    // go away.
    trabalhador->wait();
    delete dialogo.data();
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace esperabanco
