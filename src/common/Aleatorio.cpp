/*
 * Supplies random integers and the current time from function-local statics, each with a
 * substitute that wins while it is set. semeiaPeloRelogio() takes its seed from relogio::agora(),
 * so a fixed clock also makes the generator's sequence repeatable.
 */
#include "common/Aleatorio.h"

#include <QRandomGenerator>

namespace aleatorio {

namespace {
QRandomGenerator &gerador()
{
    static QRandomGenerator g(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    return g;
}
std::function<int(int)> &fonteTeste()
{
    static std::function<int(int)> f;
    return f;
}
} // namespace

void semeiaPeloRelogio()
{
    gerador().seed(static_cast<quint32>(relogio::agora().toMSecsSinceEpoch()));
}

int inteiro(int limite)
{
    // Returns before the cast below, which would turn a negative limit into a huge unsigned bound.
    if (limite < 1)
        return 0;
    if (fonteTeste())
        return fonteTeste()(limite);
    return static_cast<int>(gerador().bounded(static_cast<quint32>(limite)));
}

void substitui(std::function<int(int)> fonte)
{
    fonteTeste() = std::move(fonte);
}

} // namespace aleatorio

namespace relogio {

namespace {
QDateTime &fixo()
{
    static QDateTime v;
    return v;
}
} // namespace

QDateTime agora()
{
    return fixo().isValid() ? fixo() : QDateTime::currentDateTime();
}

void fixa(const QDateTime &instante)
{
    fixo() = instante;
}

} // namespace relogio
