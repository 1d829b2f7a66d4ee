/*
 * Checks two text cleaners on fixed inputs: one replaces accented letters and ordinal or degree
 * signs with plain letters, the other drops the spaces and punctuation of document numbers.
 */
#include "common/TextoValores.h"

#include <gtest/gtest.h>

TEST(TextoValores, FoldsAccentsOneCharacterForOne)
{
    struct Caso { const char16_t *texto; bool maiusculas, apostrofo; const char16_t *esperado; };
    const Caso casos[] = {
        {u"Conceição D'Ávila", true, true, u"CONCEICAO D AVILA"},
        {u"Conceição D'Ávila", false, false, u"Conceicao D'Avila"},
        {u"ÇÃO çÜ", false, false, u"CAO cU"},
        {u"1º andar, 2ª vez, 30°", false, false, u"1o andar, 2a vez, 30o"},
        {u"", true, true, u""},
    };
    for (const Caso &c : casos) {
        const QString saida = RemoveAcentos(QString::fromUtf16(c.texto), c.maiusculas, c.apostrofo);
        EXPECT_EQ(saida, QString::fromUtf16(c.esperado));
        // The length must survive: with apostrofo set the apostrophe turns into a space instead of
        // vanishing, so D'Ávila keeps its 7 characters as D AVILA.
        EXPECT_EQ(saida.size(), QString::fromUtf16(c.texto).size());
    }
}

TEST(TextoValores, StripsDocumentPunctuation)
{
    EXPECT_EQ(LimpaPontuacao(QStringLiteral(" 12.345.678/0001-90 ")), QStringLiteral("12345678000190"));
    EXPECT_EQ(LimpaPontuacao(QStringLiteral("123 456,7")), QStringLiteral("1234567"));
    EXPECT_EQ(LimpaPontuacao(QString()), QString());
}
