/*
 * Runs a table of elapsed seconds and minute limits through CalculaTempoDeJogo and compares each
 * field of the result. Played time counts whole minutes only, so 29:01 against a limit of 30 gives
 * 29 played and 1 left. Going over starts a full minute past the limit: 30:59 is still within it,
 * 31:00 is over by 1.
 */
#include "common/TempoDeJogo.h"

#include <gtest/gtest.h>

TEST(TempoDeJogo, PlayedLeftAndOverAgainstTheLimit)
{
    const QDateTime inicio(QDate(2026, 3, 2), QTime(14, 0, 0));
    struct Caso {
        const char *nome;
        int segundos;
        int limite;
        TempoDeJogo esperado; // jogados, comLimite, restantes, excedido, excesso
    };
    // A limit of 0 means unlimited, and a start later than the current time counts as 0 minutes
    // played.
    const Caso casos[] = {
        {"no limit", 95 * 60 + 30, 0, {95, false, 0, false, 0}},
        {"just started", 0, 30, {0, true, 30, false, 0}},
        {"part of a minute left counts as a minute", 29 * 60 + 1, 30, {29, true, 1, false, 0}},
        {"exactly at the limit is not over", 30 * 60, 30, {30, true, 0, false, 0}},
        {"the minute that reaches the limit is not over", 30 * 60 + 59, 30, {30, true, 0, false, 0}},
        {"a whole minute over", 31 * 60, 30, {31, true, 0, true, 1}},
        {"seven minutes over", 37 * 60 + 59, 30, {37, true, 0, true, 7}},
        {"start ahead of this clock", -120, 30, {0, true, 30, false, 0}},
        {"across midnight", 90 * 60, 60, {90, true, 0, true, 30}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TempoDeJogo t = CalculaTempoDeJogo(inicio, c.limite, inicio.addSecs(c.segundos));
        EXPECT_EQ(t.jogados, c.esperado.jogados);
        EXPECT_EQ(t.comLimite, c.esperado.comLimite);
        EXPECT_EQ(t.restantes, c.esperado.restantes);
        EXPECT_EQ(t.excedido, c.esperado.excedido);
        EXPECT_EQ(t.excesso, c.esperado.excesso);
    }
    // An invalid start time also yields 0 played.
    EXPECT_EQ(CalculaTempoDeJogo(QDateTime(), 30, inicio).jogados, 0);
}
