#pragma once
// Waiting in a test for what the event loop brings (live reloads, timers, posted events).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testing_support {

// Runs the event loop until `feito` holds; the deadline only ends a test that already failed.
template <typename Pred>
bool esperaAte(Pred feito, int ms = 8000)
{
    QDeadlineTimer prazo(ms);
    while (!feito() && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return feito();
}

// Runs the event loop for `ms`.
inline void deixaCorrer(int ms = 400)
{
    esperaAte([] { return false; }, ms);
}

} // namespace testing_support
