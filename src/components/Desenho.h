#pragma once
// Pixel drawing with the rules the owner-drawn controls are written for: rectangles whose
// right and bottom edges lie outside them, lines that stop before their last point, polygons
// whose outline covers every corner, dotted lines and the inverting focus rectangle.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QPainter;

// A rectangle given by its edges; R and B are one past the last column and row.
struct Retangulo {
    int L = 0, T = 0, R = 0, B = 0;
    int largura() const { return R - L; }
    int altura() const { return B - T; }
    Retangulo encolhido(int d) const { return {L + d, T + d, R - d, B - d}; }
    Retangulo deslocado(int dx, int dy) const { return {L + dx, T + dy, R + dx, B + dy}; }
    QRect qrect() const { return QRect(L, T, R - L, B - T); }
    static Retangulo de(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

namespace desenho {

// The pixels of a line from `a` up to, not including, `b`.
QVector<QPoint> pixelsDaLinha(QPoint a, QPoint b);
// A line through the points, one segment after the other, without the last point. Dotted:
// three pixels on and three off, counted along the whole line.
void polilinha(QPainter &p, const QVector<QPoint> &pontos, const QColor &cor, bool pontilhada = false);
// A closed convex shape: the inside in `pincel` (none when null), the outline through every
// corner in `caneta` (none when null).
void poligono(QPainter &p, const QVector<QPoint> &pontos, const QColor *caneta, const QColor *pincel);
// A rectangle with its outline on the first and last columns and rows of `r`.
void retangulo(QPainter &p, Retangulo r, const QColor *caneta, const QColor *pincel);
void preenche(QPainter &p, Retangulo r, const QColor &cor);
// A horizontal line `largura` pixels thick, centred on the row of `a`, from a.x() up to b.x().
void linhaLarga(QPainter &p, QPoint a, QPoint b, int largura, const QColor &cor);
// The focus rectangle: every other pixel of the outline inverted.
void retanguloDeFoco(QPainter &p, Retangulo r);
// A disabled caption: embossed, in clBtnHighlight one pixel right and down under clBtnShadow,
// from the top left of `caixa` (not centred).
void textoEmRelevo(QPainter &p, const QRect &caixa, const QString &texto);

} // namespace desenho
