/*
 * Cuts long text by walking its code points, so the cut falls between whole characters.
 */
#include "common/CitaTexto.h"

QString CitaTextoExterno(const QString &texto, qsizetype limite)
{
    if (limite < 0)
        limite = 0;
    // Most texts are short: no walk over the code points.
    if (texto.size() <= limite)
        return texto;
    qsizetype pontos = 0;
    qsizetype i = 0;
    while (i < texto.size() && pontos < limite) {
        // A surrogate pair advances two units but counts as one character.
        i += (texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ? 2 : 1;
        ++pontos;
    }
    if (i >= texto.size())
        return texto;
    return texto.left(i) + QChar(0x2026);
}
