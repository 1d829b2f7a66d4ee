/*
 * Decides from the claimed dimensions alone whether a photo may be decoded. The limit is worked
 * out from the deployment setting at each check, so a changed setting value counts from the next
 * photo on.
 */
#include "common/LimiteFotos.h"

#include "common/Implantacao.h"
#include "common/LogDebug.h"

#include <stdexcept>

namespace {
constexpr qint64 kMegapixelsPadrao = 50;
}

qint64 LimitePixelsFoto()
{
    bool numero = false;
    // " 80 " gives 80,000,000 pixels; "12.5" is no whole number and falls back to the default.
    const qint64 megapixels = implantacao::valor(implantacao::LimiteMegapixelsFoto).trimmed().toLongLong(&numero);
    return (numero && megapixels > 0 ? megapixels : kMegapixelsPadrao) * 1000000;
}

bool FotoCabeNoLimite(QSize tamanho)
{
    // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    const qint64 pixels = static_cast<qint64>(tamanho.width()) * tamanho.height();
    const qint64 limite = LimitePixelsFoto();
    if (pixels <= limite)
        return true;
    if (ModoDebug) {
        try {
            GravaLogDebug(QStringLiteral("Foto de %1 x %2 pixels acima do limite de tamanho: não decodificada")
                              .arg(tamanho.width())
                              .arg(tamanho.height()),
                          true);
        } catch (const std::runtime_error &) {
            // A debug log that cannot be written does not make the photo any less refused.
        }
    }
    return false;
}
