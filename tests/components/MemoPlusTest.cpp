// The currency memo driven by real key events: overtype decimals, the whole-text rule, the
// ignored keys, entering and leaving, the value and the hint's number of decimals.

#include "components/MemoPlus.h"

#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// One key: a character, or "\b" for backspace, "\r" for Enter.
void tecla(TMemoPlus &m, char c)
{
    if (c == '\b')
        QTest::keyClick(&m, Qt::Key_Backspace);
    else if (c == '\r')
        QTest::keyClick(&m, Qt::Key_Return);
    else
        QTest::keyClick(&m, c);
}

// The first setPosition moves anchor and caret together, the second moves only the caret, so the
// selection runs from caret to caret + selecao. textCursor() returns a copy, which is why it has
// to be set back.
void posiciona(TMemoPlus &m, int caret, int selecao = 0)
{
    QTextCursor c = m.textCursor();
    c.setPosition(caret);
    c.setPosition(caret + selecao, QTextCursor::KeepAnchor);
    m.setTextCursor(c);
}

int caret(const TMemoPlus &m)
{
    return m.textCursor().position();
}

} // namespace

TEST(TMemoPlus, KeySequences)
{
    // One key together with the text and caret position expected right after it.
    struct Passo {
        char tecla;
        const char *texto;
        int caret;
    };
    struct Caso {
        const char *nome;
        const char *inicial;
        int caret, selecao; // selecao -1: the whole text
        QList<Passo> passos;
        qint64 valor; // ten-thousandths, at the end
    };
    // Digits before the comma are inserted, digits after it overtype. Backspace in the decimals
    // zeroes the digit to the right of the caret and steps left: from "75,39" at 5 there is
    // nothing to the right, so only the caret moves to 4; the next key zeroes the 9, and the next
    // one the 3. In "75," there is no decimal to overtype, so the 5 is ignored.
    const Caso casos[] = {
        {"whole text replaced by a digit, then integers inserted", "0,00", 0, -1, {{'7', "7,00", 1}, {'5', "75,00", 2}}, 750000},
        {"decimals overtyped, nothing past the last", "75,00", 3, 0, {{'3', "75,30", 4}, {'9', "75,39", 5}, {'1', "75,39", 5}}, 753900},
        {"backspace in the decimals", "75,39", 5, 0, {{'\b', "75,39", 4}, {'\b', "75,30", 3}, {'\b', "75,00", 2}}, 750000},
        {"backspace in the integers deletes", "75,00", 2, 0, {{'\b', "7,00", 1}}, 70000},
        {"letters, signs and Enter ignored", "75,00", 1, 0, {{'a', "75,00", 1}, {'-', "75,00", 1}, {'\r', "75,00", 1}, {' ', "75,00", 1}}, 750000},
        {"comma typed where there is none", "75", 2, 0, {{',', "75,", 3}, {'5', "75,", 3}}, 750000},
        {"backspace with everything selected gives zero", "75,39", 0, -1, {{'\b', "0,00", 1}}, 0},
        {"digit into an empty field", "", 0, 0, {{'4', "4,00", 1}}, 40000},
    };
    for (const Caso &c : casos) {
        TMemoPlus m;
        m.SetText(QString::fromUtf8(c.inicial));
        // A selection of -1 becomes the length of the text, which selects it whole because those
        // cases start at caret 0.
        posiciona(m, c.caret, c.selecao < 0 ? static_cast<int>(m.Text().size()) : c.selecao);
        int i = 0;
        for (const Passo &p : c.passos) {
            tecla(m, p.tecla);
            EXPECT_EQ(m.Text(), QString::fromUtf8(p.texto)) << c.nome << ", key " << i;
            EXPECT_EQ(caret(m), p.caret) << c.nome << ", key " << i;
            ++i;
        }
        // The amount is kept in ten-thousandths: "75,39" reads as 753900.
        EXPECT_EQ(m.tb_Valor().decimosDeMilesimo, c.valor) << c.nome;
    }
}

TEST(TMemoPlus, FullStopSelectsTheFirstDecimal)
{
    TMemoPlus m;
    m.SetText(QStringLiteral("75,00"));
    posiciona(m, 1);
    // The full stop leaves the text alone and selects position 3 to 4, the first decimal. The 8
    // then replaces that digit and the caret lands at 4, ready for the second one.
    tecla(m, '.');
    EXPECT_EQ(m.Text(), QStringLiteral("75,00"));
    EXPECT_EQ(m.textCursor().selectionStart(), 3);
    EXPECT_EQ(m.textCursor().selectedText(), QStringLiteral("0"));
    tecla(m, '8');
    EXPECT_EQ(m.Text(), QStringLiteral("75,80"));
    EXPECT_EQ(caret(m), 4);
}

TEST(TMemoPlus, EnteringAndLeaving)
{
    QWidget janela;
    auto *m = new TMemoPlus(&janela);
    EXPECT_EQ(m->Text(), QStringLiteral("0,00"));
    EXPECT_EQ(m->size(), QSize(124, 28));
    EXPECT_EQ(m->tb_Valor().decimosDeMilesimo, 0);
    // Right-aligned: the text's ink lies in the right half of the field.
    QImage ink = m->grab().toImage();
    // Grows to the box around all dark pixels. The loops skip a 3-pixel border so that the frame
    // does not count as ink.
    QRect tinta;
    for (int y = 3; y < ink.height() - 3; ++y)
        for (int x = 3; x < ink.width() - 3; ++x)
            if (ink.pixelColor(x, y).value() < 128)
                tinta |= QRect(x, y, 1, 1);
    ASSERT_TRUE(tinta.isValid());
    EXPECT_GT(tinta.left(), ink.width() / 2);
    // A second field for the focus to go to, so that m gets real focus-in and focus-out events.
    auto *outro = new TMemoPlus(&janela);
    outro->move(0, 40);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    struct Caso {
        const char *nome;
        const char *antes;
        const char *aoEntrar; // selected whole
        const char *aoSair;
    };
    // Entering only tidies the text, while leaving formats it: "12,5" is kept on entry and becomes
    // "12,50" on exit.
    const Caso casos[] = {
        {"blanks trimmed, first line kept", "  12,5 \n9", "12,5", "12,50"},
        {"empty becomes zero", "   ", "0,00", "0,00"},
        {"grouped text is not read back and stays", "1.234,50", "1.234,50", "1.234,50"},
        {"more decimals rounded", "3,456", "3,456", "3,46"},
    };
    for (const Caso &c : casos) {
        // The focus must be elsewhere before the text is set, since setFocus() on a field that
        // already has it sends no event and the entry code would not run.
        outro->setFocus();
        m->SetText(QString::fromUtf8(c.antes));
        m->setFocus();
        EXPECT_EQ(m->Text(), QString::fromUtf8(c.aoEntrar)) << c.nome;
        EXPECT_EQ(m->textCursor().selectedText(), m->Text()) << c.nome;
        outro->setFocus();
        EXPECT_EQ(m->Text(), QString::fromUtf8(c.aoSair)) << c.nome;
    }

    // Entering selects everything, so typing replaces the amount.
    m->setFocus();
    // The 7 replaces the selected "3,46" with "7,00" and puts the caret before the comma, so the 5
    // is inserted there.
    QTest::keyClick(m, '7');
    QTest::keyClick(m, '5');
    EXPECT_EQ(m->Text(), QStringLiteral("75,00"));
}

TEST(TMemoPlus, ValueAndDecimalsFromTheHint)
{
    struct Caso {
        const char *nome;
        const char *hint;
        qint64 valor;
        const char *texto;
    };
    // The hint gives the number of decimals, and one that is no number falls back to two. With two
    // decimals 50 is 0,005 and shows as "0,01", while 5 is 0,0005 and shows as "0,00". Beyond the
    // four decimals the value holds, zeros are padded: 12345 with six gives "1,234500".
    const Caso casos[] = {
        {"two by default, grouped", "", 12345000, "1.234,50"},
        {"hint 3", "3", 12345000, "1.234,500"},
        {"hint not a number", "x", 5, "0,00"},
        {"half rounds away from zero", "2", 50, "0,01"},
        {"negative", "1", -12345678, "-1.234,6"},
        {"millions", "0", 12345678900000, "1.234.567.890"},
        {"six decimals", "6", 12345, "1,234500"},
    };
    for (const Caso &c : casos) {
        TMemoPlus m;
        m.SetHint(QString::fromUtf8(c.hint));
        m.Settb_Valor(Moeda{c.valor});
        EXPECT_EQ(m.Text(), QString::fromUtf8(c.texto)) << c.nome;
    }
    // A new field has two decimals whatever its hint; leaving it empty uses the hint.
    QWidget janela;
    auto *m = new TMemoPlus(&janela);
    m->SetHint(QStringLiteral("3"));
    EXPECT_EQ(m->Text(), QStringLiteral("0,00"));
    m->SetText(QString());
    // Called directly, so the exit formatting is checked without a shown window or a change of
    // focus.
    m->MemoPlusExit();
    EXPECT_EQ(m->Text(), QStringLiteral("0,000"));

    // Reading goes through the currency parser: grouping, "R$", parentheses; junk is 0.
    const std::pair<const char *, qint64> leituras[] = {
        {"R$ 1.234,56", 12345600}, {"(10,00)", -100000}, {"abc", 0}, {"", 0}, {"0,0001", 1}};
    for (const auto &[texto, valor] : leituras) {
        // The hint is still 3 here, yet "0,0001" reads as 1: the hint limits the decimals written,
        // not those read. Parentheses make an amount negative, so "(10,00)" gives -100000.
        m->SetText(QString::fromUtf8(texto));
        EXPECT_EQ(m->tb_Valor().decimosDeMilesimo, valor) << texto;
    }
}
