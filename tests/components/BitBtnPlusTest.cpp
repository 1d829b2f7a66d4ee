// The owner-drawn bitmap buttons: outline, cut corner and triangle pixels, pressed offset,
// disabled glyph and caption, glyph and caption layout, repaints, and the button behaviour
// kept in a dialog.

#include "common/ui/Cores.h"
#include "components/BitBtnPlus.h"
#include "Pixels.h"

#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace cores;
using pixels::nome;

namespace {

// A button on a teal parent, so the parent's colour, the yellow body, the white light edge
// and the grey dark edge can all be told apart.
struct Botao {
    // The parent owns the button and deletes it, so b needs no cleanup of its own.
    QWidget pai;
    TBitBtnPlus *b;
    // The pixel positions in the corner and triangle tables are worked out for this default size;
    // other sizes need their own numbers.
    explicit Botao(QSize tamanho = QSize(177, 33))
    {
        QPalette p = pai.palette();
        p.setColor(QPalette::Window, clTeal);
        pai.setPalette(p);
        pai.resize(400, 100);
        b = new TBitBtnPlus(&pai);
        b->resize(tamanho);
        b->SetColor(clYellow);
    }
};

// A glyph of one colour (green) on the olive transparent colour, 10 x 10 with a
// transparent left column.
QImage glifoVerde()
{
    // The format has no alpha channel, so transparency rests on the olive colour alone.
    QImage g(10, 10, QImage::Format_RGB32);
    g.fill(clOlive);
    // The painter is a temporary and ends with this statement, so nothing is still painting on the
    // image when it is returned.
    QPainter(&g).fillRect(QRect(1, 0, 9, 10), clGreen);
    return g;
}

struct CasoCanto {
    const char *nome;
    TPlaceConer canto;
    // Points in the rendered button, each with the colour expected there.
    QList<std::pair<QPoint, QColor>> pixels;
};

} // namespace

// The cut takes a third of the shorter side. Its corner pixel must show the teal parent, while
// both ends of the slanted side still carry the outline.
TEST(TBitBtnPlus, OutlineCutsTheChosenCorner)
{
    // 177 x 33: c = min(59, 11) = 11.
    const CasoCanto casos[] = {
        {"none", pcNone, {{{0, 0}, clBtnHighlight}, {{176, 0}, clBtnShadow}, {{0, 32}, clBtnHighlight}, {{176, 32}, clBtnShadow}, {{88, 16}, clYellow}}},
        {"topRight", pcTopRight, {{{165, 0}, clBtnHighlight}, {{166, 0}, clBtnHighlight}, {{176, 11}, clBtnShadow}, {{176, 12}, clBtnShadow},
                                  {{167, 0}, clTeal}, {{176, 0}, clTeal}, {{176, 10}, clTeal}, {{172, 2}, clTeal}, {{165, 2}, clYellow}}},
        {"topLeft", pcTopLeft, {{{0, 0}, clTeal}, {{0, 11}, clBtnHighlight}, {{11, 0}, clBtnHighlight}, {{4, 4}, clTeal}, {{7, 7}, clYellow}}},
        {"bottomLeft", pcBottomLeft, {{{0, 32}, clTeal}, {{0, 22}, clBtnHighlight}, {{11, 32}, clBtnShadow}, {{0, 21}, clBtnHighlight}}},
        {"bottomRight", pcBottomRight, {{{176, 32}, clTeal}, {{176, 22}, clBtnShadow}, {{166, 32}, clBtnShadow}, {{172, 30}, clTeal}}},
    };
    for (const CasoCanto &caso : casos) {
        Botao t;
        t.b->SetPlaceConer(caso.canto);
        // The default state is ssClose, which would add a triangle as soon as a corner is cut;
        // ssNone leaves only outline and body to sample.
        t.b->SetSymbolState(ssNone);
        // The flags stand for pressed, focused and disabled, in that order; empty braces draw the
        // plain button.
        const QImage img = t.b->Desenha({});
        // For the top-left cut the slanted side runs from (0,11) to (11,0), where x + y = 11. So
        // (4,4), with a sum of 8, lies outside and shows the parent, while (7,7), with 14, is
        // body.
        for (const auto &[p, cor] : caso.pixels)
            EXPECT_EQ(nome(img, p.x(), p.y()), cor.name()) << caso.nome << " at " << p.x() << "," << p.y();
    }
}

// The triangle stays on the same left or right side as the cut but at the opposite end of it: a
// top-left cut puts it at the bottom left. It needs both a cut corner and a state other than
// ssNone, and the state picks its colour.
TEST(TBitBtnPlus, CornerTriangleOnlyWithACornerAndAState)
{
    struct Caso {
        const char *nome;
        TPlaceConer canto;
        TSymbolState estado;
        QPoint dentro;
        QColor cor;
    };
    // pcTopLeft: triangle (6,16) (6,27) (17,27); pcBottomRight: (160,6) (170,6) (170,17).
    const Caso casos[] = {
        {"topLeft open", pcTopLeft, ssOpen, {8, 25}, clRed},
        {"topLeft close", pcTopLeft, ssClose, {8, 25}, clMaroon},
        {"topLeft none", pcTopLeft, ssNone, {8, 25}, clYellow},
        {"no corner", pcNone, ssOpen, {8, 25}, clYellow},
        {"bottomRight open", pcBottomRight, ssOpen, {168, 8}, clRed},
        {"topRight open", pcTopRight, ssOpen, {168, 25}, clRed},
        {"bottomLeft close", pcBottomLeft, ssClose, {8, 8}, clMaroon},
    };
    for (const Caso &caso : casos) {
        Botao t;
        t.b->SetPlaceConer(caso.canto);
        t.b->SetSymbolState(caso.estado);
        const QImage img = t.b->Desenha({});
        // Where no triangle is due, the same point must show the yellow body. That is why the
        // "none" and "no corner" rows reuse (8,25) from the top-left case.
        EXPECT_EQ(nome(img, caso.dentro.x(), caso.dentro.y()), caso.cor.name()) << caso.nome;
    }
    // The triangle's edges: light outline, the long side in shadow, 6 pixels inside.
    Botao t;
    t.b->SetPlaceConer(pcTopLeft);
    t.b->SetSymbolState(ssOpen);
    const QImage img = t.b->Desenha({});
    EXPECT_EQ(nome(img, 6, 27), clBtnHighlight.name());
    EXPECT_EQ(nome(img, 6, 20), clBtnHighlight.name());
    // The long side follows y = x + 10, from (6,16) to (17,27), and (11,21) lies on it.
    EXPECT_EQ(nome(img, 11, 21), clBtnShadow.name());
    // This point and the next lie one pixel outside the triangle, to its left and below it, so
    // they fix where it stops.
    EXPECT_EQ(nome(img, 5, 25), clYellow.name());
    EXPECT_EQ(nome(img, 8, 28), clYellow.name());
    // The fill is what the outline leaves over: x from 7, y up to 26 and y greater than x + 10. At
    // x = 7 it starts at y = 18, and at y = 26 it ends at x = 15.
    EXPECT_EQ(pixels::caixaDaCor(img, clRed), QRect(QPoint(7, 18), QPoint(15, 26)));
}

TEST(TBitBtnPlus, PressedMovesGlyphCaptionAndSymbolOnePixel)
{
    Botao t(QSize(120, 40));
    t.b->SetGlyph(glifoVerde());
    t.b->setText(QStringLiteral("Fecha"));
    t.b->SetPlaceConer(pcBottomRight);
    // The state is still the default ssClose, so clMaroon marks the triangle. Its bounding box
    // must move by one pixel each way when the button is pressed.
    EXPECT_EQ(pixels::caixaDaCor(t.b->Desenha({true, false, false}), clMaroon),
              pixels::caixaDaCor(t.b->Desenha({}), clMaroon).translated(1, 1));
    // The symbol has been checked by now; without it the two pictures differ only in edges, glyph
    // and caption.
    t.b->SetSymbolState(ssNone);
    const QImage solto = t.b->Desenha({});
    const QImage pressionado = t.b->Desenha({true, false, false});
    EXPECT_EQ(pixels::caixaDaCor(pressionado, clGreen), pixels::caixaDaCor(solto, clGreen).translated(1, 1));
    // Everything inside the edges and clear of the cut corner, caption included, is the
    // unpressed picture one pixel on.
    for (int y = 2; y < 36; ++y)
        for (int x = 2; x < 100; ++x)
            ASSERT_EQ(nome(pressionado, x + 1, y + 1), nome(solto, x, y)) << x << "," << y;
    // Pressed edges are shadow on both sides.
    EXPECT_EQ(nome(pressionado, 0, 20), clBtnShadow.name());
    EXPECT_EQ(nome(solto, 0, 20), clBtnHighlight.name());
}

TEST(TBitBtnPlus, DisabledGlyphAndCaptionAreEmbossed)
{
    Botao t(QSize(120, 40));
    t.b->SetGlyph(glifoVerde());
    t.b->setText(QStringLiteral("Fecha"));
    QPalette p = t.b->palette();
    // Navy appears nowhere else in the button, so counting it tells whether the caption was drawn
    // in its normal ink.
    p.setColor(QPalette::WindowText, clNavy);
    t.b->setPalette(p);
    const QImage ativo = t.b->Desenha({});
    const QImage img = t.b->Desenha({false, false, true});
    // The glyph's place is measured on the enabled picture, because the disabled one has no green
    // left to find.
    const QRect verde = pixels::caixaDaCor(ativo, clGreen);
    EXPECT_EQ(pixels::contaCor(img, clGreen), 0);
    // One glyph: a shadow print of its ink with a highlight print one pixel right and down.
    EXPECT_EQ(pixels::caixaDaCor(img, clBtnShadow, verde), verde);
    // Transparent pixels of a disabled glyph come out as clBtnFace, not as the yellow of the
    // button.
    EXPECT_EQ(nome(img, verde.left() - 1, verde.top()), clBtnFace.name()); // transparent column
    EXPECT_GT(pixels::contaCor(ativo, clNavy), 0);
    EXPECT_EQ(pixels::contaCor(img, clNavy), 0);
    // The area starts 2 pixels right of the glyph, past its highlight print, and stops 2 pixels
    // short of the button's right side. Neither the glyph nor the shadow edge can then pass for
    // caption.
    const QRect texto(verde.right() + 2, 2, 120 - verde.right() - 4, 36);
    EXPECT_TRUE(pixels::caixaDaCor(img, clBtnShadow, texto).isValid());

    // Two glyphs: the second, its white and grey recoloured.
    QImage dois(20, 10, QImage::Format_RGB32);
    dois.fill(clOlive);
    QPainter(&dois).fillRect(QRect(0, 0, 10, 9), clGreen); // bottom-left stays olive
    QPainter(&dois).fillRect(QRect(10, 0, 5, 10), clGray);
    QPainter(&dois).fillRect(QRect(15, 0, 5, 9), clWhite);
    t.b->SetGlyph(dois);
    // The 20-pixel image now counts as two glyphs of 10. The second is used for the disabled
    // state: its grey half turns into clBtnShadow, its white half into clBtnHighlight, and the
    // olive row under the white into clBtnFace.
    t.b->SetNumGlyphs(2);
    // A disabled caption is printed in clBtnShadow too and would enlarge the grey box measured
    // below.
    t.b->setText(QString());
    const QImage img2 = t.b->Desenha({false, false, true});
    // Two pixels are left out on every side because the button's own dark edges have the same
    // shadow colour.
    const QRect cinza = pixels::caixaDaCor(img2, clBtnShadow, QRect(2, 2, 116, 36));
    EXPECT_EQ(cinza.size(), QSize(5, 10));
    EXPECT_EQ(nome(img2, cinza.right() + 1, cinza.top()), clBtnHighlight.name());
    EXPECT_EQ(nome(img2, cinza.right() + 1, cinza.bottom()), clBtnFace.name());
}

TEST(GlyphLayout, MarginAndSpacingRules)
{
    // A margin of -1 centres glyph and caption as one block. A spacing of -1 shares out the free
    // space, and other values are distances in pixels.
    struct Caso {
        const char *nome;
        QSize area, glifo, texto;
        TButtonLayout layout;
        int margin, spacing;
        QPoint glifoEm, textoEm;
    };
    // First row: 18 + 4 + 30 = 52, and (100 - 52 + 1) / 2 puts the glyph at 24 and the caption at
    // 24 + 18 + 4 = 46. With both values at -1, the free 52 pixels are split in three: 17 before
    // the glyph and 17 between the two. With margin 5 and spacing -1, 47 pixels remain after the
    // glyph and caption, and half of that, 23, goes between them.
    const Caso casos[] = {
        {"left, centred", {100, 40}, {18, 18}, {30, 16}, blGlyphLeft, -1, 4, {24, 11}, {46, 12}},
        {"left, both -1", {100, 40}, {18, 18}, {30, 16}, blGlyphLeft, -1, -1, {17, 11}, {52, 12}},
        {"left, spacing -1", {100, 40}, {18, 18}, {30, 16}, blGlyphLeft, 5, -1, {5, 11}, {46, 12}},
        {"left, fixed", {100, 40}, {18, 18}, {30, 16}, blGlyphLeft, 5, 4, {5, 11}, {27, 12}},
        {"right, fixed", {100, 40}, {18, 18}, {30, 16}, blGlyphRight, 5, 4, {77, 11}, {43, 12}},
        {"right, centred", {100, 40}, {18, 18}, {30, 16}, blGlyphRight, -1, 4, {58, 11}, {24, 12}},
        {"top, centred", {100, 60}, {18, 18}, {30, 16}, blGlyphTop, -1, 4, {41, 11}, {35, 33}},
        {"bottom, fixed", {100, 60}, {18, 18}, {30, 16}, blGlyphBottom, 3, 2, {41, 39}, {35, 21}},
        {"no caption: no spacing", {100, 40}, {18, 18}, {0, 0}, blGlyphLeft, -1, 4, {41, 11}, {59, 20}},
        {"no glyph, caption wider", {20, 40}, {0, 0}, {30, 16}, blGlyphLeft, -1, 4, {-4, 20}, {-4, 12}},
    };
    for (const Caso &c : casos) {
        // The result may be negative: a 30-pixel caption in a 20-pixel area gives (20 - 30 + 1) /
        // 2, which is -4 because the division rounds towards zero. When glyph or caption is empty
        // the spacing is ignored, so a lone glyph is centred at 41, not 39.
        const DisposicaoGlifo d = PintorGlifo::Calcula(c.area, c.glifo, c.texto, c.layout, c.margin, c.spacing);
        EXPECT_EQ(d.glifo, c.glifoEm) << c.nome;
        EXPECT_EQ(d.texto.topLeft(), c.textoEm) << c.nome;
    }
}

TEST(TBitBtnPlus, DefaultsAndFocusMarks)
{
    TBitBtnPlus b;
    EXPECT_FALSE(b.Flat());
    EXPECT_EQ(b.Color(), clWindow);
    EXPECT_EQ(b.PlaceConer(), pcNone);
    // The symbol counts as closed from the start, but nothing of it appears while PlaceConer is
    // pcNone.
    EXPECT_EQ(b.SymbolState(), ssClose);
    EXPECT_EQ(b.SymbolColorOpen(), clRed);
    EXPECT_EQ(b.SymbolColorClose(), clMaroon);
    EXPECT_FALSE(b.Transparent());
    EXPECT_EQ(b.Margin(), -1);
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_EQ(b.NumGlyphs(), 1);
    EXPECT_EQ(b.Layout(), blGlyphLeft);

    Botao t(QSize(120, 40));
    t.b->setText(QStringLiteral("OK"));
    const QImage semFoco = t.b->Desenha({});
    t.b->setDefault(true);
    EXPECT_EQ(t.b->Desenha({}), semFoco); // the default-button state draws nothing
    // The left side of the dotted outline is x = 4, starting at y = 35. Rows 35 to 33 are dots and
    // 32 to 30 a gap; repeating every six rows, 11 to 9 are dots again. The focus rectangle
    // inverts the even rows of this column, which is why 10 and 32 differ from their neighbours.
    const QImage foco = t.b->Desenha({false, true, false});
    EXPECT_EQ(nome(foco, 0, 20), clWindowFrame.name());  // black outline
    EXPECT_EQ(nome(foco, 1, 20), clBtnHighlight.name()); // edges one pixel in
    // Four pixels in: the dotted outline (3 on, 3 off, from the bottom-left) under the
    // inverting focus rectangle (every other pixel).
    EXPECT_EQ(nome(foco, 4, 11), clWindowFrame.name());      // dot, not inverted
    // Black inverted gives white, so a dot under the focus rectangle looks like a light pixel.
    EXPECT_EQ(nome(foco, 4, 10), clWhite.name());            // dot, inverted
    EXPECT_EQ(nome(foco, 4, 32), QColor(0, 0, 0xff).name()); // gap, yellow inverted
    EXPECT_EQ(nome(foco, 4, 31), clYellow.name());           // gap

    // Transparent: the parent shows through the body.
    t.b->SetTransparent(true);
    // The point lies above the caption, where only the body would be painted.
    EXPECT_EQ(nome(t.b->Desenha({}), 60, 5), clTeal.name());
}

TEST(TBitBtnPlus, SettersRepaintOnlyOnChange)
{
    struct Contador : QObject {
        int pinturas = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The comparison adds 1 for a paint event and 0 for others; events are counted and
            // passed on.
            pinturas += e->type() == QEvent::Paint;
            return false;
        }
    };
    Botao t;
    t.pai.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.pai));
    // Paint events left over from the first showing are handled before the counter is installed,
    // so they are not counted.
    QCoreApplication::processEvents();
    Contador c;
    t.b->installEventFilter(&c);
    struct Caso {
        // mesmo sets the value the button already has, outro sets a different one.
        const char *nome;
        std::function<void(TBitBtnPlus &)> mesmo, outro;
    };
    // The cases share one button and leave their new value on it. This works because each case
    // touches a property of its own, whose starting value is still the default or the yellow set
    // by Botao.
    const Caso casos[] = {
        {"Flat", [](TBitBtnPlus &b) { b.SetFlat(false); }, [](TBitBtnPlus &b) { b.SetFlat(true); }},
        {"Color", [](TBitBtnPlus &b) { b.SetColor(clYellow); }, [](TBitBtnPlus &b) { b.SetColor(clAqua); }},
        {"PlaceConer", [](TBitBtnPlus &b) { b.SetPlaceConer(pcNone); }, [](TBitBtnPlus &b) { b.SetPlaceConer(pcTopLeft); }},
        {"SymbolState", [](TBitBtnPlus &b) { b.SetSymbolState(ssClose); }, [](TBitBtnPlus &b) { b.SetSymbolState(ssOpen); }},
        {"SymbolColorOpen", [](TBitBtnPlus &b) { b.SetSymbolColorOpen(clRed); }, [](TBitBtnPlus &b) { b.SetSymbolColorOpen(clLime); }},
        {"SymbolColorClose", [](TBitBtnPlus &b) { b.SetSymbolColorClose(clMaroon); }, [](TBitBtnPlus &b) { b.SetSymbolColorClose(clNavy); }},
        {"Transparent", [](TBitBtnPlus &b) { b.SetTransparent(false); }, [](TBitBtnPlus &b) { b.SetTransparent(true); }},
    };
    for (const Caso &caso : casos) {
        c.pinturas = 0;
        caso.mesmo(*t.b);
        EXPECT_EQ(c.pinturas, 0) << caso.nome;
        caso.outro(*t.b);
        // No events are processed between the setter and this check, so the count reaches 1 only
        // if the setter paints immediately. A request merely queued with update() would leave it
        // at 0.
        EXPECT_EQ(c.pinturas, 1) << caso.nome << " repaints at once";
    }
    // Flat is kept but draws nothing.
    t.b->SetFlat(false);
    // The table left Flat on, so it has just been switched off again to take the picture for
    // comparison.
    const QImage antes = t.b->Desenha({});
    t.b->SetFlat(true);
    EXPECT_EQ(t.b->Desenha({}), antes);
}

TEST(TBitBtn3dPlus, BarsOutlineAndFocus)
{
    QWidget pai;
    QPalette p = pai.palette();
    p.setColor(QPalette::Window, clTeal);
    pai.setPalette(p);
    auto *b = new TBitBtn3dPlus(&pai);
    b->resize(100, 30);
    b->SetColor(clYellow);
    // A fresh button is asked for the default colour, since b has already been made yellow.
    EXPECT_EQ(TBitBtn3dPlus().Color(), clWindow);

    const QImage solto = b->Desenha({});
    // Black outline on every side, light bar 2 high under the top, shadow bar 3 high over the
    // bottom.
    for (QPoint q : {QPoint(0, 15), QPoint(99, 15), QPoint(50, 0), QPoint(50, 29)})
        EXPECT_EQ(nome(solto, q.x(), q.y()), clWindowFrame.name()) << q.x() << "," << q.y();
    EXPECT_EQ(nome(solto, 50, 1), clBtnHighlight.name());
    EXPECT_EQ(nome(solto, 50, 2), clBtnHighlight.name());
    EXPECT_EQ(nome(solto, 50, 3), clYellow.name());
    for (int y = 26; y <= 28; ++y)
        EXPECT_EQ(nome(solto, 50, y), clBtnShadow.name()) << y;
    EXPECT_EQ(nome(solto, 50, 25), clYellow.name());
    // The light bar does not reach the left end: the pixel next to the outline is still body.
    EXPECT_EQ(nome(solto, 1, 1), clYellow.name());

    const QImage pressionado = b->Desenha({true, false, false});
    // Pressing turns the top bar from light to shadow and removes the bottom bar, so row 27 shows
    // the body.
    EXPECT_EQ(nome(pressionado, 50, 1), clBtnShadow.name());
    EXPECT_EQ(nome(pressionado, 50, 27), clYellow.name());

    const QImage foco = b->Desenha({false, true, false});
    EXPECT_EQ(nome(foco, 0, 15), clWindowFrame.name());
    // With focus the outline becomes two pixels thick on the left, and on the right it moves in by
    // one.
    EXPECT_EQ(nome(foco, 1, 15), clWindowFrame.name());
    EXPECT_EQ(nome(foco, 98, 15), clWindowFrame.name());
    EXPECT_EQ(nome(foco, 99, 15), clTeal.name()); // the last column is left to the parent
    // The body is yellow, so blue marks a pixel inverted by the focus rectangle.
    EXPECT_EQ(nome(foco, 6, 12), QColor(0, 0, 0xff).name()); // focus rectangle 6 in

    // Glyph and caption one pixel on when pressed, outside the bars.
    b->SetGlyph(glifoVerde());
    b->setText(QStringLiteral("Abre"));
    const QImage a = b->Desenha({}), c = b->Desenha({true, false, false});
    // Rows 4 to 22 land on 5 to 23 when pressed. That keeps clear of the top bar, which ends at
    // row 2, and of the bottom bar, which starts at row 26.
    for (int y = 4; y < 23; ++y)
        for (int x = 2; x < 96; ++x)
            ASSERT_EQ(nome(c, x + 1, y + 1), nome(a, x, y)) << x << "," << y;
}

TEST(TBitBtnPlus, KeepsTheButtonBehaviourOfADialog)
{
    struct Caso {
        const char *nome;
        // Each action receives the dialog and its three controls, so a case can click a button
        // directly or send keys to whichever control it needs.
        std::function<void(QDialog &, TBitBtnPlus &ok, TBitBtnPlus &fecha, QLineEdit &campo)> acao;
        int resultado;
    };
    const Caso casos[] = {
        {"click OK", [](QDialog &, TBitBtnPlus &ok, TBitBtnPlus &, QLineEdit &) { ok.click(); }, QDialog::Accepted},
        {"Escape anywhere clicks the cancel button",
         [](QDialog &, TBitBtnPlus &, TBitBtnPlus &, QLineEdit &campo) { QTest::keyClick(&campo, Qt::Key_Escape); }, QDialog::Rejected},
        {"Enter in a field clicks the default button",
         [](QDialog &, TBitBtnPlus &, TBitBtnPlus &, QLineEdit &campo) { QTest::keyClick(&campo, Qt::Key_Return); }, QDialog::Accepted},
        {"Enter on a focused button clicks it",
         [](QDialog &, TBitBtnPlus &, TBitBtnPlus &fecha, QLineEdit &) {
             // The OK button is the default one here, so the expected Rejected shows that Enter
             // goes to the focused button first.
             fecha.setFocus();
             QTest::keyClick(&fecha, Qt::Key_Return);
         },
         QDialog::Rejected},
        {"Space on a focused button clicks it",
         [](QDialog &, TBitBtnPlus &ok, TBitBtnPlus &, QLineEdit &) {
             ok.setFocus();
             QTest::keyClick(&ok, Qt::Key_Space);
         },
         QDialog::Accepted},
    };
    for (const Caso &caso : casos) {
        // A finished dialog is hidden and has its result set, so each case builds a new one.
        QDialog d;
        auto *campo = new QLineEdit(&d);
        auto *ok = new TBitBtnPlus(&d);
        ok->SetKind(bkOK);
        ok->move(0, 40);
        auto *fecha = new TBitBtnPlus(&d);
        fecha->SetKind(bkCancel);
        fecha->move(100, 40);
        int cliques = 0;
        // Counts real clicks on the cancel button, as the dialog's result alone does not tell how
        // it was rejected.
        QObject::connect(fecha, &QAbstractButton::clicked, [&] { ++cliques; });
        d.show();
        d.activateWindow();
        // Focus and default-button handling depend on an active window, so the keys are sent only
        // after activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        campo->setFocus();
        // A new QDialog already holds 0, which equals Rejected. Setting -1 makes sure the result
        // found later was put there by the action.
        d.setResult(-1);
        caso.acao(d, *ok, *fecha, *campo);
        EXPECT_EQ(d.result(), caso.resultado) << caso.nome;
        EXPECT_FALSE(d.isVisible()) << caso.nome;
        if (caso.resultado == QDialog::Rejected) {
            // QDialog rejects itself on Escape without clicking a button, so the result would be
            // right even if the handlers on the cancel button were skipped.
            EXPECT_EQ(cliques, 1) << caso.nome << ": the cancel button's own click runs";
        }
    }
    // Kinds give caption, role and result.
    TBitBtnPlus b;
    b.SetKind(bkOK);
    EXPECT_EQ(b.text(), QStringLiteral("OK"));
    EXPECT_TRUE(b.isDefault());
    EXPECT_EQ(b.ModalResult(), mrOk);
    EXPECT_EQ(b.NumGlyphs(), 2);
    // Changing the kind on the same button must also undo what bkOK set: it stops being the
    // default and loses its modal result.
    b.SetKind(bkClose);
    EXPECT_EQ(b.text(), QStringLiteral("Fecha"));
    EXPECT_FALSE(b.isDefault());
    // The close kind carries no modal result, so it has to end its window by another route than a
    // dialog's return value.
    EXPECT_EQ(b.ModalResult(), mrNone);
}

TEST(TBitBtnPlus, CloseKindClosesItsWindow)
{
    // A plain widget has no accept or reject, so the click must close the window itself.
    QWidget janela;
    auto *b = new TBitBtnPlus(&janela);
    b->SetKind(bkClose);
    janela.show();
    ASSERT_TRUE(janela.isVisible());
    b->click();
    EXPECT_FALSE(janela.isVisible());
}
