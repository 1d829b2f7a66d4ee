/*
 * Checks the message panel laid over a form: showing it, changing its text and closing it. A form
 * has at most one such panel, found again by its object name, so repeated calls reuse it and leave
 * other forms alone. A caller may pass its own label instead, which is styled and shown in the
 * same way but survives closing.
 */
#include "common/ui/Cores.h"
#include "common/ui/PainelMensagem.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

PainelMensagemV8 *painelDe(QWidget &form)
{
    return form.findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8"));
}

} // namespace

TEST(PainelMensagem, ShowsOnePanelPerFormCentredWithItsLook)
{
    QWidget a, b;
    a.resize(1000, 700);
    b.resize(600, 400);
    MostraPainelMensagem(&a, QStringLiteral("Aguarde, carregando banco de dados principal ..."));
    PainelMensagemV8 *painelA = painelDe(a);
    ASSERT_NE(painelA, nullptr);
    EXPECT_EQ(painelA->parent(), &a);
    // The division drops the half pixel: (1000 - 569) / 2 gives 215 and (700 - 97) / 2 gives 301.
    EXPECT_EQ(painelA->geometry(), QRect((1000 - 569) / 2, (700 - 97) / 2, 569, 97));
    // The form itself is never shown, so isVisible would be false here; isVisibleTo asks only
    // about the panel.
    EXPECT_TRUE(painelA->isVisibleTo(&a));
    EXPECT_EQ(painelA->palette().color(QPalette::Window), cores::clMoneyGreen);
    EXPECT_EQ(painelA->palette().color(QPalette::WindowText), cores::clNavy);
    EXPECT_EQ(painelA->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(painelA->font().pixelSize(), 16);
    EXPECT_EQ(painelA->lineWidth(), 3);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    MostraPainelMensagem(&a, QStringLiteral("de novo"));
    EXPECT_EQ(a.findChildren<PainelMensagemV8 *>().size(), 1);
    EXPECT_EQ(painelA->text(), QStringLiteral("de novo"));

    MostraPainelMensagem(&b, QStringLiteral("em B"));
    EXPECT_EQ(UltimoPainelMensagem(), painelDe(b));
    MostraPainelMensagem(&a, QStringLiteral("A outra vez"));
    EXPECT_EQ(painelA->text(), QStringLiteral("A outra vez"));
    EXPECT_EQ(painelDe(b)->text(), QStringLiteral("em B"));

    AtualizaPainelMensagem(&a, QStringLiteral("Armazenando informações locais ..."));
    EXPECT_EQ(painelA->text(), QStringLiteral("Armazenando informações locais ..."));

    FechaPainelMensagem(&a);
    EXPECT_EQ(painelDe(a), nullptr);
    // One close removes the wait cursor, although four shows came before it and form b still has
    // its panel.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Updating a form without a panel must not create one.
    AtualizaPainelMensagem(&a, QStringLiteral("nada"));
    EXPECT_EQ(painelDe(a), nullptr);
    FechaPainelMensagem(&b);
    // With both panels closed, no pointer to a destroyed one may be left behind.
    EXPECT_EQ(UltimoPainelMensagem(), nullptr);

    // No form: nothing happens.
    MostraPainelMensagem(nullptr, QStringLiteral("x"));
    AtualizaPainelMensagem(nullptr, QStringLiteral("x"));
    FechaPainelMensagem(nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PainelMensagem, CallersOwnPanelIsYellowAndOnlyHidden)
{
    QWidget form;
    form.resize(800, 600);
    auto *proprio = new QLabel(&form);
    proprio->setObjectName(QStringLiteral("pnlAguarde"));
    MostraPainelMensagem(&form, QStringLiteral("Aguarde, ..............."), proprio);
    EXPECT_EQ(proprio->objectName(), QStringLiteral("pnlAguarde"));
    EXPECT_EQ(proprio->size(), QSize(569, 97));
    EXPECT_EQ(proprio->palette().color(QPalette::Window), cores::clYellow);
    EXPECT_TRUE(proprio->isVisibleTo(&form));
    AtualizaPainelMensagem(&form, QStringLiteral("Realizando a consulta ..."), proprio);
    EXPECT_EQ(proprio->text(), QStringLiteral("Realizando a consulta ..."));
    FechaPainelMensagem(&form, proprio);
    EXPECT_FALSE(proprio->isVisibleTo(&form));
    // Closing leaves the label where it was, so the caller can show it again.
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("pnlAguarde")), proprio);
    EXPECT_EQ(painelDe(form), nullptr);
}
