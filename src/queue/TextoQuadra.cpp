/*
 * Turns a court's situation into the text shown for it: LIVRE when free, the start time alone when
 * the game has no limit, otherwise three lines with the start, the time played and the time left
 * or exceeded.
 */
#include "queue/TextoQuadra.h"

#include "common/TempoDeJogo.h"

#include <QLatin1Char>

QString HorasMinutos(int minutos)
{
    // Only the minutes are padded: 65 gives 1:05 and 45 gives 0:45.
    return QString::number(minutos / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

TextoQuadra DescreveQuadra(const SituacaoQuadra &quadra, const QDateTime &agora)
{
    TextoQuadra t;
    if (!quadra.ocupada) {
        t.texto = QStringLiteral("LIVRE");
        return t;
    }
    const QString inicio = quadra.ocupacao.toString(QStringLiteral("HH:mm"));
    if (quadra.limiteMinutos <= 0) {
        // No limit for this game: the grid says what it always said.
        t.texto = inicio;
        return t;
    }
    // The caller supplies agora, so the same inputs give the same text.
    const TempoDeJogo tempo = CalculaTempoDeJogo(quadra.ocupacao, quadra.limiteMinutos, agora);
    t.comLimite = true;
    t.excedido = tempo.excedido;
    t.texto = QStringLiteral("Início ") + inicio + QLatin1Char('\n') + QStringLiteral("Jogando ") + HorasMinutos(tempo.jogados) +
              QLatin1Char('\n') +
              (tempo.excedido ? QStringLiteral("Excedido ") + HorasMinutos(tempo.excesso)
                              : QStringLiteral("Restam ") + HorasMinutos(tempo.restantes));
    return t;
}
