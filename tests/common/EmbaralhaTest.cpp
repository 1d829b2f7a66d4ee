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
    EXPECT_TRUE(Embaralha(QStringLiteral("C"), QStringLiteral("Hq4t7Vz2")).startsWith(QStringLiteral("07")));

    implantacao::define(implantacao::SegredoInternoD, QStringLiteral("5AF352A64133BA78FD"));
    EXPECT_EQ(SegredoInterno(QLatin1Char('d')), QStringLiteral("Hq4t7Vz2"));
    EXPECT_EQ(SegredoInterno(QLatin1Char('x')), QString());

    implantacao::define(implantacao::ChaveEmbaralhamento, QString());
    EXPECT_THROW(Embaralha(QStringLiteral("D"), QStringLiteral("5AF352")), ErroArgumento);
}

TEST(Embaralha, ModesAndMalformedInput)
{
    ProgramaSimulado p;
    EXPECT_EQ(Embaralha(QStringLiteral("c"), QStringLiteral("abc")), QString());
    EXPECT_EQ(Embaralha(QStringLiteral("X"), QStringLiteral("abc")), QString());
    EXPECT_EQ(Embaralha(QStringLiteral("C"), QString()), QString());
    EXPECT_EQ(Embaralha(QStringLiteral("D"), QString()), QString());
    EXPECT_THROW(Embaralha(QStringLiteral("D"), QStringLiteral("5A")), ErroConversao);
    EXPECT_THROW(Embaralha(QStringLiteral("D"), QStringLiteral("5AF3ZZ")), ErroConversao);
    EXPECT_THROW(Embaralha(QStringLiteral("D"), QStringLiteral("G1F3")), ErroConversao);
}
