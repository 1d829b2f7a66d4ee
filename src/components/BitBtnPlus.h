/*
 * Both buttons supply their look through Pinta and leave clicks, keys, glyph and caption to
 * BotaoComGlifo. The base hands Pinta a painter and a request saying whether to draw pressed,
 * focused or disabled, and Pinta calls back into the base for the glyph and caption once the body
 * is drawn. The settings are Qt properties, with the enumerated ones crossing as int.
 */
#pragma once
// TBitBtnPlus, a flat bitmap button whose outline may have one corner cut off and carry an
// open/closed triangle, and TBitBtn3dPlus, a black-outlined bitmap button with a raised or
// pressed bar look.

#include "components/BotaoComGlifo.h"

#include <QColor>

// Names the corner that is cut off; pcNone keeps a plain rectangle and also suppresses the
// triangle.
enum TPlaceConer { pcNone, pcTopLeft, pcTopRight, pcBottomLeft, pcBottomRight };
// Picks the triangle's fill colour; ssNone hides it while the corner stays cut.
enum TSymbolState { ssNone, ssOpen, ssClose };

class TBitBtnPlus : public BotaoComGlifo {
    Q_OBJECT
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int PlaceConer READ PlaceConer WRITE SetPlaceConer)
    Q_PROPERTY(int SymbolState READ SymbolState WRITE SetSymbolState)
    Q_PROPERTY(QColor SymbolColorOpen READ SymbolColorOpen WRITE SetSymbolColorOpen)
    Q_PROPERTY(QColor SymbolColorClose READ SymbolColorClose WRITE SetSymbolColorClose)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    explicit TBitBtnPlus(QWidget *parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool v);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &v);
    TPlaceConer PlaceConer() const { return FPlaceConer; }
    void SetPlaceConer(int v);
    TSymbolState SymbolState() const { return FSymbolState; }
    void SetSymbolState(int v);
    QColor SymbolColorOpen() const { return FSymbolColorOpen; }
    void SetSymbolColorOpen(const QColor &v);
    QColor SymbolColorClose() const { return FSymbolColorClose; }
    void SetSymbolColorClose(const QColor &v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

    // The corners of the outline in `r` (one past its last column and row), clockwise from
    // the top-left.
    static QVector<QPoint> PontosDoContorno(TPlaceConer canto, const Retangulo &r);

protected:
    // Takes the state from the request, not from the widget, so the base can render a state the
    // button isn't in.
    void Pinta(QPainter &p, const PedidoDePintura &pedido) const override;

private:
    // Passes of DrawOutline: filled shape, light and dark edges, and the focus outline in the
    // window frame colour.
    enum Modo { Preenchido, Bordas, Foco };
    void DrawOutline(QPainter &p, const Retangulo &r, Modo modo, const PedidoDePintura &pedido, const QColor *caneta,
                     const QColor *pincel) const;
    void DrawCornerSymbol(QPainter &p, const Retangulo &r, bool pressed) const;

    bool FFlat = false;
    // Leaves out the body fill and the backing behind the glyph, so the parent's colour shows.
    bool FTransparent = false;
    QColor FColor;
    TPlaceConer FPlaceConer = pcNone;
    // Starts closed, yet nothing shows until a corner is chosen, since FPlaceConer starts as
    // pcNone.
    TSymbolState FSymbolState = ssClose;
    QColor FSymbolColorOpen;
    QColor FSymbolColorClose;
};

class TBitBtn3dPlus : public BotaoComGlifo {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
public:
    explicit TBitBtn3dPlus(QWidget *parent = nullptr);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &v);

protected:
    void Pinta(QPainter &p, const PedidoDePintura &pedido) const override;

private:
    bool FTransparent = false;
    QColor FColor;
};
