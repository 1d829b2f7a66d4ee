// Painting of the cut-corner flat button and of the 3-D bar button.

#include "components/BitBtnPlus.h"

#include "common/ui/Cores.h"

#include <QPainter>

#include <algorithm>

namespace {

// Size of the cut corner: a third of the shorter side, rounded down. A 75 x 25 button gives
// min(25, 8) = 8. The outline and the triangle both use it, so they scale together.
int canto(const Retangulo &r)
{
    return std::min(r.largura() / 3, r.altura() / 3);
}

} // namespace

TBitBtnPlus::TBitBtnPlus(QWidget *parent)
    : BotaoComGlifo(parent), FColor(cores::clWindow), FSymbolColorOpen(cores::clRed), FSymbolColorClose(cores::clMaroon)
{
}

// Each setter repaints at once, and only when the value changes.
#define SETTER(Classe, Nome, Tipo, Campo, Conv)                                                                         \
    void Classe::Set##Nome(Tipo v)                                                                                     \
    {                                                                                                                  \
        if (Campo == Conv(v))                                                                                          \
            return;                                                                                                    \
        Campo = Conv(v);                                                                                               \
        repaint();                                                                                                     \
    }
// Identity conversion, for the properties whose setter takes the field's own type; the two
// enumerated ones take an int and pass a static_cast instead.
#define SEM_CONVERSAO(v) (v)
SETTER(TBitBtnPlus, Flat, bool, FFlat, SEM_CONVERSAO)
SETTER(TBitBtnPlus, Color, const QColor &, FColor, SEM_CONVERSAO)
SETTER(TBitBtnPlus, PlaceConer, int, FPlaceConer, static_cast<TPlaceConer>)
SETTER(TBitBtnPlus, SymbolState, int, FSymbolState, static_cast<TSymbolState>)
SETTER(TBitBtnPlus, SymbolColorOpen, const QColor &, FSymbolColorOpen, SEM_CONVERSAO)
SETTER(TBitBtnPlus, SymbolColorClose, const QColor &, FSymbolColorClose, SEM_CONVERSAO)
SETTER(TBitBtnPlus, Transparent, bool, FTransparent, SEM_CONVERSAO)
SETTER(TBitBtn3dPlus, Transparent, bool, FTransparent, SEM_CONVERSAO)
SETTER(TBitBtn3dPlus, Color, const QColor &, FColor, SEM_CONVERSAO)
#undef SETTER
#undef SEM_CONVERSAO

QVector<QPoint> TBitBtnPlus::PontosDoContorno(TPlaceConer canto_, const Retangulo &r)
{
    // For a 30 x 30 area at the origin c is 10, and a cut top-left corner gives (10,0), (29,0),
    // (29,29), (0,29), (0,10): five points, the cut being the closing side from the last back to
    // the first.
    const int c = canto(r);
    const int L = r.L, T = r.T, R = r.R, B = r.B;
    switch (canto_) {
    case pcTopLeft:
        return {{L + c, T}, {R - 1, T}, {R - 1, B - 1}, {L, B - 1}, {L, T + c}};
    case pcTopRight:
        return {{L, T}, {R - c, T}, {R - 1, T + c}, {R - 1, B - 1}, {L, B - 1}};
    case pcBottomLeft:
        return {{L, T}, {R - 1, T}, {R - 1, B - 1}, {L + c, B - 1}, {L, B - c}};
    case pcBottomRight:
        return {{L, T}, {R - 1, T}, {R - 1, B - c}, {R - c, B - 1}, {L, B - 1}};
    case pcNone:
        break;
    }
    // The plain rectangle, for pcNone and for a number outside the enumeration, which
    // SetPlaceConer would cast without a check.
    return {{L, T}, {R - 1, T}, {R - 1, B - 1}, {L, B - 1}};
}

// Three passes share this shape code. Preenchido draws the closed polygon with the caller's pen
// and brush; Bordas and Foco ignore both pointers, so the callers pass null there, and draw the
// outline as two open lines.
void TBitBtnPlus::DrawOutline(QPainter &p, const Retangulo &r, Modo modo, const PedidoDePintura &pedido,
                              const QColor *caneta, const QColor *pincel) const
{
    if (modo == Preenchido) {
        desenho::poligono(p, PontosDoContorno(FPlaceConer, r), caneta, FTransparent ? nullptr : pincel);
        return;
    }
    const int c = canto(r);
    const int L = r.L, T = r.T, R = r.R, B = r.B;
    // The outline is split into a light line along the left and top and a dark one along the right
    // and bottom. A cut at the top belongs to the light line, a cut at the bottom to the dark one.
    // The two lines share their end points, so the outline closes without a gap; keep that when
    // changing a case.
    QVector<QPoint> clara, escura;
    switch (FPlaceConer) {
    case pcNone:
        clara = {{L, B - 1}, {L, T}, {R - 1, T}};
        escura = {{R - 1, T}, {R - 1, B - 1}, {L, B - 1}};
        break;
    case pcTopLeft:
        clara = {{L, B - 1}, {L, T + c}, {L + c, T}, {R - 1, T}};
        escura = {{R - 1, T}, {R - 1, B - 1}, {L, B - 1}};
        break;
    case pcTopRight:
        clara = {{L, B - 1}, {L, T}, {R - c, T}, {R - 1, T + c}};
        escura = {{R - 1, T + c}, {R - 1, B - 1}, {L, B - 1}};
        break;
    case pcBottomLeft:
        clara = {{L, B - c}, {L, T}, {R - 1, T}};
        escura = {{R - 1, T}, {R - 1, B - 1}, {L + c, B - 1}, {L, B - c}};
        break;
    case pcBottomRight:
        clara = {{L, B - 1}, {L, T}, {R - 1, T}};
        escura = {{R - 1, T}, {R - 1, B - c}, {R - c, B - 1}, {L, B - 1}};
        break;
    }
    if (modo == Foco) {
        desenho::polilinha(p, clara, cores::clWindowFrame, true);
        desenho::polilinha(p, escura, cores::clWindowFrame, true);
        return;
    }
    // Pressed, the light line takes the shadow colour too, so the whole edge turns dark and the
    // button looks sunk.
    const QColor &luz = pedido.pressionado ? cores::clBtnShadow : cores::clBtnHighlight;
    desenho::polilinha(p, clara, luz);
    desenho::polilinha(p, escura, cores::clBtnShadow);
}

void TBitBtnPlus::DrawCornerSymbol(QPainter &p, const Retangulo &r, bool pressed) const
{
    // The triangle sits on the same side as the cut but at the opposite end vertically, 6 pixels
    // in from the edges. With a 60 x 30 area and a cut top-left corner, c is 10 and the points are
    // (6,14), (6,24), (16,24), with the right angle at the middle point.
    const int c = canto(r);
    const int L = r.L, T = r.T, R = r.R, B = r.B;
    QVector<QPoint> pontos;
    switch (FPlaceConer) {
    case pcTopLeft:
        pontos = {{L + 6, B - c - 6}, {L + 6, B - 6}, {L + c + 6, B - 6}};
        break;
    case pcTopRight:
        pontos = {{R - 6, B - c - 6}, {R - 6, B - 6}, {R - c - 6, B - 6}};
        break;
    case pcBottomLeft:
        pontos = {{L + c + 6, T + 6}, {L + 6, T + 6}, {L + 6, T + c + 6}};
        break;
    case pcBottomRight:
        pontos = {{R - c - 6, T + 6}, {R - 6, T + 6}, {R - 6, T + c + 6}};
        break;
    case pcNone:
        return;
    }
    // Anything but ssOpen takes the closed colour; Pinta filters out ssNone before calling.
    const QColor preenchimento = FSymbolState == ssOpen ? FSymbolColorOpen : FSymbolColorClose;
    const QColor contorno = pressed ? cores::clBtnShadow : cores::clBtnHighlight;
    desenho::poligono(p, pontos, &contorno, &preenchimento);
    // The first and last points are the ends of the slanted side. It is drawn again in the
    // opposite shade to the other two sides, which gives the triangle its relief.
    desenho::polilinha(p, {pontos[0], pontos[2]}, pressed ? cores::clBtnHighlight : cores::clBtnShadow);
}

// Paints from back to front: parent's colour, body, focus frame, edges, triangle, glyph with
// caption, and last the focus marks. The order matters because later steps cover earlier ones and
// r changes on the way.
void TBitBtnPlus::Pinta(QPainter &p, const PedidoDePintura &pedido) const
{
    Retangulo r = Retangulo::de(rect());
    // The shape's own pen is the parent's colour when there is a parent, the canvas' black
    // otherwise; the edges drawn next cover it.
    QColor caneta = cores::clBlack;
    const QColor pai = CorDoPai();
    if (pai.isValid()) {
        desenho::preenche(p, r, pai);
        caneta = pai;
    }
    if (!FTransparent)
        DrawOutline(p, r, Preenchido, pedido, &caneta, &FColor);
    // The focus frame takes the outermost pixels, then r shrinks by one so that the edges drawn
    // next land inside the frame instead of over it.
    if (pedido.focado) {
        DrawOutline(p, r, Preenchido, pedido, &cores::clWindowFrame, nullptr);
        r = r.encolhido(1);
    }
    DrawOutline(p, r, Bordas, pedido, nullptr, nullptr);
    // The edges are already drawn and stay put; the shift moves just the triangle, the glyph and
    // the caption.
    if (pedido.pressionado)
        r = r.deslocado(1, 1);
    if (FPlaceConer != pcNone && FSymbolState != ssNone)
        DrawCornerSymbol(p, r, pedido.pressionado);
    PintaGlifoETexto(p, r, pedido, FTransparent);
    if (pedido.focado) {
        // Starts again from the full button, so the focus marks don't move with the press or with
        // the frame's one-pixel shrink.
        r = Retangulo::de(rect()).encolhido(4);
        DrawOutline(p, r, Foco, pedido, nullptr, nullptr);
        desenho::retanguloDeFoco(p, r);
    }
}

TBitBtn3dPlus::TBitBtn3dPlus(QWidget *parent) : BotaoComGlifo(parent), FColor(cores::clWindow)
{
}

void TBitBtn3dPlus::Pinta(QPainter &p, const PedidoDePintura &pedido) const
{
    // The body is filled with FColor even when FTransparent is set; here that flag reaches just
    // the glyph painter, where it drops the backing behind the glyph.
    Retangulo r = Retangulo::de(rect());
    if (pedido.focado) {
        desenho::retangulo(p, {r.L, r.T, r.R - 1, r.B - 1}, &cores::clWindowFrame, nullptr);
        r = r.encolhido(1);
    }
    desenho::retangulo(p, r, &cores::clWindowFrame, &FColor);
    // Raised: a light bar 2 wide under the top edge and a dark one 3 wide above the bottom edge.
    // Pressed: the top bar turns dark and the bottom one is left out.
    if (!pedido.pressionado) {
        desenho::linhaLarga(p, {r.L + 2, r.T + 2}, {r.R - 2, r.T + 2}, 2, cores::clBtnHighlight);
        desenho::linhaLarga(p, {r.L + 2, r.B - 3}, {r.R - 3, r.B - 3}, 3, cores::clBtnShadow);
    } else {
        desenho::linhaLarga(p, {r.L + 2, r.T + 2}, {r.R - 2, r.T + 2}, 2, cores::clBtnShadow);
    }
    // Comes after the frame and bars, so a press moves the glyph and caption alone.
    if (pedido.pressionado)
        r = r.deslocado(1, 1);
    PintaGlifoETexto(p, r, pedido, FTransparent);
    if (pedido.focado)
        desenho::retanguloDeFoco(p, Retangulo::de(rect()).encolhido(6));
}
