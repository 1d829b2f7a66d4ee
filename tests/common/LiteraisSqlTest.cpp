/*
 * Fixes by example the exact text produced for SQL literals, currency amounts, decimals and card
 * identifiers. Most checks are pure input-to-text pairs; ProximoParametro is the exception, as it
 * keeps a counter between calls and its checks depend on their order.
 */
#include "common/Erros.h"
#include "common/LiteraisSql.h"

#include <gtest/gtest.h>

TEST(LiteraisSql, WorkedExamples)
{
    EXPECT_FALSE(SoNumeros(QString()));
    EXPECT_FALSE(SoNumeros(QStringLiteral(" 12")));
    EXPECT_FALSE(SoNumeros(QStringLiteral("-12")));
    EXPECT_FALSE(SoNumeros(QStringLiteral("12a")));
    EXPECT_TRUE(SoNumeros(QStringLiteral("0012")));

    EXPECT_EQ(SqlAspas(QStringLiteral("D'Ávila")), QStringLiteral("'D''Ávila'"));
    // Length 0 sets no limit; the two flags append "," and ");" in that order.
    EXPECT_EQ(SqlTexto(QStringLiteral("  O'Neil  "), 0, true, false), QStringLiteral("'O''Neil',"));
    // Blanks are trimmed before the cut to 3 characters, so the result is abc and not " ab".
    EXPECT_EQ(SqlTexto(QStringLiteral(" abcdef "), 3, false, true), QStringLiteral("'abc');"));
    // Length -1 asks for an unquoted number, and text that is not one becomes 0.
    EXPECT_EQ(SqlTexto(QStringLiteral(" 42 "), -1, true, true), QStringLiteral("42,);"));
    EXPECT_EQ(SqlTexto(QStringLiteral("quarenta"), -1, false, false), QStringLiteral("0"));
    EXPECT_EQ(SqlInteiro(5, true, true), QStringLiteral("5,);"));
    EXPECT_EQ(SqlInteiro(-3, false, false), QStringLiteral("-3"));

    const QDateTime t(QDate(2026, 3, 9), QTime(7, 5, 4, 32));
    // The month comes first: 9 March is written 03/09.
    EXPECT_EQ(SqlData(false, t), QStringLiteral("'03/09/2026'"));
    EXPECT_EQ(SqlData(true, t), QStringLiteral("'03/09/2026 07:05:04.032'"));

    // -9999 asks for the next number; any other value used here restarts the count and is returned
    // itself.
    EXPECT_EQ(ProximoParametro(0), 0);
    EXPECT_EQ(ProximoParametro(-9999), 1);
    EXPECT_EQ(ProximoParametro(-9999), 2);
    EXPECT_EQ(ProximoParametro(10), 10);
    EXPECT_EQ(ProximoParametro(-9999), 11);
}

TEST(LiteraisSql, CurrencyAndDecimalTexts)
{
    struct Caso { const char16_t *texto; qint64 esperado; };
    // Amounts are held in ten-thousandths: 1.234,56 becomes 12345600. Parentheses mean negative,
    // and half a unit (0,00005) rounds up to 1.
    const Caso moedas[] = {
        {u"R$ 1.234,56", 12345600}, {u"(10,00)", -100000}, {u"", 0},        {u"abc", 0},
        {u"  -7,5 ", -75000},       {u"0,00005", 1},        {u"1.000.000", 10000000000},
    };
    for (const Caso &c : moedas)
        EXPECT_EQ(ValorMoeda(QString::fromUtf16(c.texto)).decimosDeMilesimo, c.esperado) << QString::fromUtf16(c.texto).toStdString();

    struct Decimal { int casas; double valor; const char *esperado; };
    // Halves round away from zero as written in decimal, so 2.675 gives 2.68 although its binary
    // value lies slightly below. A result of zero loses its minus sign.
    const Decimal decimais[] = {
        {2, 1234.5, "1234.50"}, {2, 2.675, "2.68"}, {0, 2.5, "3"},        {3, -0.0004, "0.000"},
        {2, -1.005, "-1.01"},   {1, 0.05, "0.1"},   {2, 99.999, "100.00"}, {4, 10, "10.0000"},
    };
    for (const Decimal &d : decimais)
        EXPECT_EQ(DecimalPonto(d.casas, d.valor), QLatin1String(d.esperado)) << d.valor;
}

TEST(LiteraisSql, CardIdentifiers)
{
    // 12 is 0C and 3456 is 0D80 in hexadecimal; format 1 gives the joined value in decimal, 12 x
    // 65536 + 3456 = 789888, padded to ten digits.
    EXPECT_EQ(FormataIdentificador(QStringLiteral("12 3456"), 0), QStringLiteral("0C0D80"));
    EXPECT_EQ(FormataIdentificador(QStringLiteral("12 3456"), 1), QStringLiteral("0000789888"));
    EXPECT_EQ(FormataIdentificador(QStringLiteral(" 12, 3456 "), 2), QStringLiteral("0C0D80"));
    EXPECT_EQ(FormataIdentificador(QStringLiteral("12 34 56"), 0), QStringLiteral("0C0D80")); // 12,3456
    EXPECT_EQ(FormataIdentificador(QStringLiteral("123456"), 1), QStringLiteral("123456"));
    EXPECT_EQ(FormataIdentificador(QStringLiteral("x,5"), 0), QStringLiteral("000005"));
    // 9C400001 is 2621440001, beyond a signed 32-bit integer, hence the conversion error.
    EXPECT_THROW(FormataIdentificador(QStringLiteral("40000,1"), 1), ErroConversao); // 9C400001
    EXPECT_EQ(FormataIdentificador(QStringLiteral("255,65535"), 1), QStringLiteral("0016777215"));
    EXPECT_FALSE(NomeComputador().isEmpty());
}
