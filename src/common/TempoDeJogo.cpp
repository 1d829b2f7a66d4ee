#include "common/TempoDeJogo.h"

#include <algorithm>

TempoDeJogo CalculaTempoDeJogo(const QDateTime &inicio, int limiteMinutos, const QDateTime &agora)
{
    TempoDeJogo t;
    // A start ahead of this computer's clock (another station's clock, say) counts as now.
    const qint64 segundos = inicio.isValid() && agora.isValid() ? std::max<qint64>(0, inicio.secsTo(agora)) : 0;
    t.jogados = static_cast<int>(segundos / 60);
    if (limiteMinutos <= 0)
        return t;
    t.comLimite = true;
    // The grid shows whole minutes: the minute that reaches the limit still reads "Restam 0:00";
    // a game is over its limit (red) from the first whole minute past it, never "Excedido 0:00".
    if (t.jogados > limiteMinutos) {
        t.excedido = true;
        t.excesso = t.jogados - limiteMinutos;
    } else {
        t.restantes = static_cast<int>(std::max<qint64>(0, (qint64(limiteMinutos) * 60 - segundos + 59) / 60));
    }
    return t;
}
