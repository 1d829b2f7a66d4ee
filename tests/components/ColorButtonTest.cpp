// The colour button: face and caption colours, hover, pressed frame and offset, embossed
// disabled caption, and which marks focus and the default-button state draw.

#include "common/ui/Cores.h"
#include "components/ColorButton.h"
#include "Pixels.h"

#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace cores;
using pixels::nome;

namespace {

struct Botao {
    QWidget pai;
    TColorButton *b;
    Botao()
    {
        QPalette p = pai.palette();
        p.setColor(QPalette::Window, clTeal);
        pai.setPalette(p);
        b = new TColorButton(&pai);
        b->resize(120, 36);
        b->setText(QStringLiteral("Grava"));
        b->SetBackColor(clYellow);
        b->SetForeColor(clRed);
    }
};

void entra(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &e);
}

void sai(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST(TColorButton, ColoursAndHover)
{
    TColorButton novo;
    EXPECT_EQ(novo.BackColor(), clBtnFace);
    EXPECT_EQ(novo.ForeColor(), clBtnText);
    EXPECT_EQ(novo.HoverColor(), clBtnFace);

    Botao t;
    t.b->SetHoverColor(clAqua);
    const QImage img = t.b->Desenha({});
    EXPECT_EQ(nome(img, 10, 18), clYellow.name());
    EXPECT_GT(pixels::contaCor(img, clRed), 0);
    // The classic raised frame: light outside top-left, dark outside bottom-right.
    EXPECT_EQ(nome(img, 0, 18), clBtnHighlight.name());
    EXPECT_EQ(nome(img, 119, 18), cl3DDkShadow.name());
    EXPECT_EQ(nome(img, 118, 18), clBtnShadow.name());
    EXPECT_EQ(nome(img, 2, 18), clYellow.name());

    entra(t.b);
    EXPECT_EQ(t.b->BackColor(), clAqua);
    EXPECT_EQ(nome(t.b->Desenha({}), 10, 18), clAqua.name());
    sai(t.b);
    EXPECT_EQ(t.b->BackColor(), clYellow);

    // A face set while the mouse is over the button gives way to the saved one on leaving.
    entra(t.b);
    t.b->SetBackColor(clLime);
    sai(t.b);
    EXPECT_EQ(t.b->BackColor(), clYellow);
}

TEST(TColorButton, PressedAndDisabled)
{
    Botao t;
    const QImage solto = t.b->Desenha({});
    const QImage pressionado = t.b->Desenha({true, false, false});
    EXPECT_EQ(nome(pressionado, 0, 18), clBtnShadow.name());
    EXPECT_EQ(nome(pressionado, 60, 0), clBtnShadow.name());
    EXPECT_EQ(nome(pressionado, 1, 18), clBtnFace.name());
    EXPECT_EQ(nome(pressionado, 2, 18), clYellow.name());
    EXPECT_EQ(nome(pressionado, 119, 18), clYellow.name()); // the face moved over the far side
    EXPECT_EQ(pixels::caixaDaCor(pressionado, clRed), pixels::caixaDaCor(solto, clRed).translated(1, 1));

    const QImage desabilitado = t.b->Desenha({false, false, true});
    EXPECT_EQ(pixels::contaCor(desabilitado, clRed), 0);
    const QRect sombra = pixels::caixaDaCor(desabilitado, clBtnShadow, QRect(3, 3, 114, 30));
    ASSERT_TRUE(sombra.isValid());
    EXPECT_TRUE(pixels::caixaDaCor(desabilitado, clBtnHighlight, QRect(3, 3, 114, 30)).isValid());
    // Placed from the control's corner: the embossed caption sits left of the enabled one.
    EXPECT_LT(sombra.left(), pixels::caixaDaCor(solto, clRed).left());
}

TEST(TColorButton, FocusOutlineAndFocusRectangle)
{
    struct Caso {
        const char *nome;
        bool focado, padrao;
        QColor canto;   // (0, 0)
        bool pontilhado; // the dotted rectangle 4 pixels in
    };
    const Caso casos[] = {
        {"neither", false, false, clBtnHighlight, false},
        {"focus only", true, false, clWindowFrame, false},
        {"default only", false, true, clWindowFrame, false},
        {"focus and default", true, true, clWindowFrame, true},
    };
    for (const Caso &c : casos) {
        Botao t;
        t.b->setDefault(c.padrao);
        const QImage img = t.b->Desenha({false, c.focado, false});
        EXPECT_EQ(nome(img, 0, 0), c.canto.name()) << c.nome;
        EXPECT_EQ(nome(img, 4, 10), (c.pontilhado ? QColor(0, 0, 0xff) : clYellow).name()) << c.nome;
    }
}
