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
    const qint64 limite = qint64(limiteMinutos) * 60;
    if (segundos > limite) {
        t.excedido = true;
        t.excesso = static_cast<int>((segundos - limite) / 60);
    } else {
        t.restantes = static_cast<int>((limite - segundos + 59) / 60);
    }
    return t;
}
