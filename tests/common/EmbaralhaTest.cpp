/*
 * Checks Embaralha, which turns text into hex digits in mode "C" and back in mode "D", and
 * SegredoInterno, which returns a deployment value already unscrambled. The scrambled form starts
 * with a seed pair, followed by one pair per character. Tests that need a known result replace the
 * random source first, since the seed changes the output.
 */
#include "common/Embaralhador.h"
#include "common/Erros.h"
#include "support/ProgramaSimulado.h"

#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

TEST(Embaralha, RoundTripsEveryCharacterCodeFrom1To255)
{
    ProgramaSimulado p;
    QString todos;
    for (int c = 1; c <= 255; ++c)
        todos += QChar(c);
    for (const QString &texto : {todos, QStringLiteral("masterkey"), QStringLiteral("Senha d'Água ç 12")}) {
        const QString embaralhado = Embaralha(QStringLiteral("C"), texto);
        // Two digits for the seed and two per character: the 10 characters of "masterkey" plus one
        // would give 22, its actual 9 give 20.
        EXPECT_EQ(embaralhado.size(), 2 * texto.size() + 2);
        EXPECT_EQ(embaralhado, embaralhado.toUpper());
        EXPECT_EQ(Embaralha(QStringLiteral("D"), embaralhado), texto);
    }
    // Codes above 255 do not come back.
    EXPECT_NE(Embaralha(QStringLiteral("D"), Embaralha(QStringLiteral("C"), QStringLiteral("€"))), QStringLiteral("€"));
}

TEST(Embaralha, SeedComesFromTheRandomSourceAndKeyFromTheDeployment)
{
    ProgramaSimulado p;
    aleatorio::substitui([](int) { return 0x5A; });
    // Scrambled on another installation with the same key.
    EXPECT_EQ(Embaralha(QStringLiteral("C"), QStringLiteral("Hq4t7Vz2")), QStringLiteral("5AF352A64133BA78FD"));
    aleatorio::substitui([](int) { return 7; });
    // A seed below 16 keeps its leading zero; without it every later pair would shift by one
    // digit.
    EXPECT_TRUE(Embaralha(QStringLiteral("C"), QStringLiteral("Hq4t7Vz2")).startsWith(QStringLiteral("07")));

    implantacao::define(implantacao::SegredoInternoD, QStringLiteral("5AF352A64133BA78FD"));
    // The lower-case letter selects SegredoInternoD. A letter with no secret gives an empty
    // string.
    EXPECT_EQ(SegredoInterno(QLatin1Char('d')), QStringLiteral("Hq4t7Vz2"));
    EXPECT_EQ(SegredoInterno(QLatin1Char('x')), QString());

    // Comes last because the calls above need the key. The failure is ErroArgumento, distinct from
    // the ErroConversao raised for damaged text.
    implantacao::define(implantacao::ChaveEmbaralhamento, QString());
    EXPECT_THROW(Embaralha(QStringLiteral("D"), QStringLiteral("5AF352")), ErroArgumento);
}

TEST(Embaralha, ModesAndMalformedInput)
{
    ProgramaSimulado p;
    // Mode letters are case-sensitive: "c" is as unknown as "X", and both give an empty result
    // without throwing.
    EXPECT_EQ(Embaralha(QStringLiteral("c"), QStringLiteral("abc")), QString());
    EXPECT_EQ(Embaralha(QStringLiteral("X"), QStringLiteral("abc")), QString());
    EXPECT_EQ(Embaralha(QStringLiteral("C"), QString()), QString());
    EXPECT_EQ(Embaralha(QStringLiteral("D"), QString()), QString());
}

TEST(Embaralha, DamagedScrambledTextIsAConversionError)
{
    ProgramaSimulado p;
    // A value edited by hand or cut short must not come back as some other password.
    const struct {
        const char *nome;
        const char *texto;
    } casos[] = {
        {"only the seed", "5A"},
        {"non-hex pair", "5AF3ZZ"},
        {"non-hex seed", "G1F3"},
        {"blank inside a pair", "5A 1"},
        {"blank after the last digit", "5A1 "},
        {"blank inside the seed", " 5F3"},
        {"blank between pairs", "5AF3 52"},
        {"sign in a pair", "5A+1"},
        {"minus in a pair", "5A-1"},
        {"tab at the end", "5AF3\t"},
    };
    // A lenient number parser could accept " 1" or "+1" as a value, so both characters of each
    // pair must be hex digits.
    for (const auto &c : casos)
        EXPECT_THROW(Embaralha(QStringLiteral("D"), QString::fromLatin1(c.texto)), ErroConversao) << c.nome;
    // Lower-case digits are still digits.
    EXPECT_EQ(Embaralha(QStringLiteral("D"), QStringLiteral("5af352a64133ba78fd")), QStringLiteral("Hq4t7Vz2"));
}
