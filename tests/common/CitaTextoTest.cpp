// Outside text quoted in messages: a bounded piece, never half a character.

#include "common/CitaTexto.h"

#include <gtest/gtest.h>

TEST(CitaTexto, QuotesABoundedPieceOfWholeCharacters)
{
    const QString emoji = QString::fromUtf16(u"\U0001F600"); // two UTF-16 units
    struct Caso { const char *nome; QString texto; qsizetype limite; QString esperado; };
    const Caso casos[] = {
        {"short text whole", QStringLiteral("/dados/clube.fdb"), 300, QStringLiteral("/dados/clube.fdb")},
        {"exactly the limit", QString(5, QLatin1Char('a')), 5, QString(5, QLatin1Char('a'))},
        {"one past the limit", QString(6, QLatin1Char('a')), 5, QString(5, QLatin1Char('a')) + QChar(0x2026)},
        {"a pair counts once", QStringLiteral("ab") + emoji + QStringLiteral("cd"), 4,
         QStringLiteral("ab") + emoji + QStringLiteral("c") + QChar(0x2026)},
        {"cut right after a pair", QStringLiteral("ab") + emoji + QStringLiteral("cd"), 3, QStringLiteral("ab") + emoji + QChar(0x2026)},
        {"five units, four characters, limit 4", QStringLiteral("ab") + emoji + QStringLiteral("c"), 4,
         QStringLiteral("ab") + emoji + QStringLiteral("c")},
        {"nothing allowed", QStringLiteral("abc"), 0, QString(QChar(0x2026))},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CitaTextoExterno(c.texto, c.limite), c.esperado) << c.nome;

    // A settings value of ten million characters becomes a line the operator can read.
    const QString enorme(10'000'000, QLatin1Char('x'));
    EXPECT_EQ(CitaTextoExterno(enorme).size(), kLimiteCitacao + 1);
}
