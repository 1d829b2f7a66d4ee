// The member search's statement texts where the text itself is the behaviour: the page
// step, the re-sort, card links, quoting and the choice of box.

#include "search/SqlPesquisa.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlPesquisa, PageStepRewritesOnlyTheRowOffset)
{
    // The quoted text also holds "skip 0", so a plain text replacement would damage the literal as
    // well as the row offset.
    const QString sql = QStringLiteral("select first 19 skip 0 * from (select 'x skip 0 y' n from rdb$database) z");
    QString s = sql;
    for (int i = 0; i < 3; ++i)
        s = MudaPagina(s, true);
    // Three steps forward move the offset by 19 each, the same number as the statement's own
    // "first 19": 0, 19, 38, 57.
    EXPECT_EQ(OffsetDaPagina(s), 57);
    EXPECT_TRUE(s.contains(QStringLiteral("'x skip 0 y'")));
    // One step back goes from 57 to 38. Comparing the whole statement shows that nothing but the
    // offset changed.
    EXPECT_EQ(MudaPagina(s, false), QStringLiteral("select first 19 skip 38 * from (select 'x skip 0 y' n from rdb$database) z"));
    // The keyword is found in any case, and the extra space after the number does not disturb the
    // reading.
    EXPECT_EQ(OffsetDaPagina(QStringLiteral("select first 19 SKIP 38  a from t")), 38);
}

TEST(SqlPesquisa, TitleClicksAlternateDescendingAndAscending)
{
    const QString base = QStringLiteral("select first 19 skip 19 * from (select 1 Codigo, 'a' Nome from rdb$database) z ") +
                         MarcadorOrdem + QStringLiteral(" order by Nome ");
    // The direction flips from the clause already there, which is ascending, so this click gives
    // "desc". The next click, on CODIGO, finds "desc" and comes out ascending even though the
    // column is new.
    const QString primeiro = ReordenaIntegrada(base, QStringLiteral("NOME"));
    EXPECT_TRUE(primeiro.endsWith(MarcadorOrdem + QStringLiteral(" order by NOME desc")));
    // Sorting again keeps the operator on the same page.
    EXPECT_EQ(OffsetDaPagina(primeiro), 19);
    EXPECT_TRUE(ReordenaIntegrada(primeiro, QStringLiteral("CODIGO")).endsWith(QStringLiteral(" order by CODIGO")));

    // Without the marker: the statement's own trailing order clause goes, a sub-select's stays.
    const QString outros = QStringLiteral("select first 19 skip 0 a.x, (select first 1 y from t order by y) from a"
                                          " where n = 'order by z'  Order By a.NomedoTitular");
    // Three "order by" texts compete here: the sub-select's, the quoted one and the real one in
    // mixed case at the end. Only the last is replaced, by a column position.
    const QString r = ReordenaOutros(outros, 2);
    EXPECT_EQ(r, QStringLiteral("select first 19 skip 0 a.x, (select first 1 y from t order by y) from a"
                                " where n = 'order by z' order by 2 desc"));
    EXPECT_TRUE(ReordenaOutros(r, 1).endsWith(QStringLiteral("where n = 'order by z' order by 1")));
}

TEST(SqlPesquisa, CardLinksByTheirHosts)
{
    const QString carteira = QStringLiteral("www.qvcard.cc");
    const QString qr = QStringLiteral("qr.quintavera.br");
    EXPECT_EQ(CartaoDoLink(QStringLiteral("http://www.qvcard.cc/carteira/num/12345"), 7, carteira, qr), QStringLiteral("12345"));
    EXPECT_EQ(CartaoDoLink(QStringLiteral("https://qr.quintavera.br/007/car/ABC"), 7, carteira, qr), QStringLiteral("ABC"));
    // 008 does not match the 7 passed in, while 007 above does. A link on a known host that fails
    // to match gives "NADA"; text that is no link, or has another host, gives no value at all.
    EXPECT_EQ(CartaoDoLink(QStringLiteral("https://qr.quintavera.br/008/car/ABC"), 7, carteira, qr), QStringLiteral("NADA"));
    EXPECT_EQ(CartaoDoLink(QStringLiteral("https://qr.quintavera.br/007/xyz/ABC"), 7, carteira, qr), QStringLiteral("NADA"));
    EXPECT_FALSE(CartaoDoLink(QStringLiteral("MARIA"), 7, carteira, qr).has_value());
    EXPECT_FALSE(CartaoDoLink(QStringLiteral("http://outro.site.com/x"), 7, carteira, qr).has_value());
}

TEST(SqlPesquisa, OperatorTextOnlyEntersAsALiteral)
{
    PadraoPesquisa p;
    FiltroIntegrada f;
    f.texto = QStringLiteral("D'ÁVILA') or 1=1 --");
    const QString sql = MontaPesquisaIntegrada(f, p, QString(), QString());
    // The apostrophe is doubled, so the bracket, the "or" and the dashes stay inside the literal.
    EXPECT_TRUE(sql.contains(QStringLiteral("a.Nomedotitular containing 'D''ÁVILA'') or 1=1 --'")));
    EXPECT_TRUE(sql.contains(QStringLiteral("d.nomedependente containing 'D''ÁVILA'') or 1=1 --'")));

    f.titulares = f.alunos = f.dependentes = f.preCadastro = false;
    // With all four boxes off there is nothing to select from, and the text is empty.
    EXPECT_TRUE(MontaPesquisaIntegrada(f, p, QString(), QString()).isEmpty());

    CamposOutros c;
    c.cartao = QStringLiteral("123 45678");
    // The two parts become one number, 123 * 65536 + 45678 = 8106606, padded with zeros to ten
    // digits.
    EXPECT_TRUE(MontaPesquisaOutros(c, p, QString()).contains(QStringLiteral("containing '0008106606'")));
    c.email = QStringLiteral("o'neil");
    EXPECT_TRUE(MontaPesquisaOutros(c, p, QString()).contains(QStringLiteral("informacao containing 'o''neil'")));

    EXPECT_EQ(CaractereNaoPesquisavel(QStringLiteral("JOSÉ D'ÁVILA ÿ")), std::nullopt);
    EXPECT_EQ(CaractereNaoPesquisavel(QStringLiteral("preço €")), char32_t(0x20AC));
    // The surrogate pair is reported as one code point, not as its first half.
    EXPECT_EQ(CaractereNaoPesquisavel(QStringLiteral("a") + QString::fromUtf16(u"\U0001F600")), char32_t(0x1F600));
    // Zero is a real answer here, so callers must test for a value and not for a nonzero
    // character.
    EXPECT_EQ(CaractereNaoPesquisavel(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), char32_t(0));
    EXPECT_EQ(CaractereNaoPesquisavel(QStringLiteral("a\x7f")), char32_t(0x7F));
}

} // namespace
