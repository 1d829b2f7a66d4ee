#include "common/LinhaComando.h"

namespace linhaComando {

QString primeiroArgumento(const QStringList &argumentos)
{
    return argumentos.size() > 1 ? argumentos.at(1) : QString();
}

bool ativaDebug(const QStringList &argumentos)
{
    return primeiroArgumento(argumentos).trimmed().toUpper().contains(QLatin1String("DEBUG"));
}

bool inicializaFacial(const QStringList &argumentos)
{
    return primeiroArgumento(argumentos) == QLatin1String("INICIALIZA_FACIAL");
}

} // namespace linhaComando
