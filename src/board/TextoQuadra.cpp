#include "board/TextoQuadra.h"

#include "display/ConteudoPainel.h"

#include <QLatin1Char>

TextoQuadra DescreveQuadra(const SituacaoQuadra &quadra, const QDateTime &agora)
{
    TextoQuadra t;
    if (!quadra.ocupada) {
        t.texto = QStringLiteral("LIVRE");
        return t;
    }
    const QString inicio = quadra.ocupacao.toString(QStringLiteral("HH:mm"));
    // The time on court is worded as the public display words it.
    const painelPublico::TempoNaQuadra tempo = painelPublico::TempoDaQuadra(quadra, agora);
    if (tempo.restante.isEmpty()) {
        // No limit for this game: the grid says what it always said.
        t.texto = inicio;
        return t;
    }
    t.comLimite = true;
    t.excedido = tempo.excedido;
    t.texto = QStringLiteral("Início ") + inicio + QLatin1Char('\n') + tempo.jogando + QLatin1Char('\n') + tempo.restante;
    return t;
}
