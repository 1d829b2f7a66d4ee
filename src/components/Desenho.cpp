// Pixel drawing of the owner-drawn controls (see Desenho.h).

#include "components/Desenho.h"

#include "common/ui/Cores.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace desenho {

// Steps by integer error, with dy held negative. From (0,0) to (3,1) the error starts at 2 and the
// pixels are (0,0), (1,0) and (2,1). Equal points give no pixels.
QVector<QPoint> pixelsDaLinha(QPoint a, QPoint b)
{
    QVector<QPoint> pixels;
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int erro = dx + dy;
    while (x != b.x() || y != b.y()) {
        pixels << QPoint(x, y);
        const int e2 = 2 * erro;
        if (e2 >= dy) {
            erro += dy;
            x += sx;
        }
        if (e2 <= dx) {
            erro += dx;
            y += sy;
        }
    }
    return pixels;
}

namespace {

void pinta(QPainter &p, const QVector<QPoint> &pixels, const QColor &cor)
{
    if (pixels.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen, one pixel wide under any scaling.
    p.setPen(QPen(cor, 0));
    p.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
    p.restore();
}

} // namespace

void polilinha(QPainter &p, const QVector<QPoint> &pontos, const QColor &cor, bool pontilhada)
{
    QVector<QPoint> pixels;
    // Each segment omits its end, which the next one supplies as its start, so a corner enters the
    // list once. Fewer than two points draw nothing.
    for (int i = 0; i + 1 < pontos.size(); ++i)
        pixels += pixelsDaLinha(pontos[i], pontos[i + 1]);
    if (pontilhada) {
        // The dotted pen: three pixels on, three off.
        QVector<QPoint> pontos2;
        for (int i = 0; i < pixels.size(); ++i)
            if ((i / 3) % 2 == 0)
                pontos2 << pixels[i];
        pixels = pontos2;
    }
    pinta(p, pixels, cor);
}

void poligono(QPainter &p, const QVector<QPoint> &pontos, const QColor *caneta, const QColor *pincel)
{
    QVector<QPoint> contorno;
    // The modulo joins the last corner back to the first and so closes the outline.
    for (int i = 0; i < pontos.size(); ++i)
        contorno += pixelsDaLinha(pontos[i], pontos[(i + 1) % pontos.size()]);
    // A lone point is a line to itself, which yields no pixels, so it is added by hand.
    if (pontos.size() == 1)
        contorno << pontos[0];
    if (pincel) {
        // The shapes are convex: each row's inside lies between its outermost outline pixels.
        std::map<int, std::pair<int, int>> linhas;
        for (const QPoint &q : contorno) {
            // The first pixel seen in a row sets both ends of its span; later ones can only widen
            // it.
            auto [it, novo] = linhas.try_emplace(q.y(), q.x(), q.x());
            if (!novo) {
                it->second.first = std::min(it->second.first, q.x());
                it->second.second = std::max(it->second.second, q.x());
            }
        }
        p.save();
        for (const auto &[y, xs] : linhas) {
            // Without a pen the outline's pixels take the brush.
            const int de = caneta ? xs.first + 1 : xs.first;
            const int ate = caneta ? xs.second - 1 : xs.second;
            if (ate >= de)
                p.fillRect(QRect(de, y, ate - de + 1, 1), *pincel);
        }
        p.restore();
    }
    // The outline has to follow the fill, which also covers outline pixels between a row's two
    // ends, as along the top edge of a rectangle.
    if (caneta)
        pinta(p, contorno, *caneta);
}

void retangulo(QPainter &p, Retangulo r, const QColor *caneta, const QColor *pincel)
{
    if (r.largura() <= 0 || r.altura() <= 0)
        return;
    // The edges R and B lie outside, hence the - 1: {0, 0, 4, 3} has its far corner at (3, 2).
    poligono(p, {{r.L, r.T}, {r.R - 1, r.T}, {r.R - 1, r.B - 1}, {r.L, r.B - 1}}, caneta, pincel);
}

void preenche(QPainter &p, Retangulo r, const QColor &cor)
{
    // Shrinking a small Retangulo can leave R below L or B below T; such a rectangle draws
    // nothing.
    if (r.largura() > 0 && r.altura() > 0)
        p.fillRect(r.qrect(), cor);
}

void linhaLarga(QPainter &p, QPoint a, QPoint b, int largura, const QColor &cor)
{
    const int de = std::min(a.x(), b.x()), ate = std::max(a.x(), b.x());
    // The row of b is ignored. Around row 10 a thickness of 3 fills rows 9 to 11, and 4 fills 8 to
    // 11.
    if (ate > de && largura > 0)
        p.fillRect(QRect(de, a.y() - largura / 2, ate - de, largura), cor);
}

void retanguloDeFoco(QPainter &p, Retangulo r)
{
    if (r.largura() <= 0 || r.altura() <= 0)
        return;
    QVector<QPoint> pixels;
    for (int x = r.L; x < r.R; ++x) {
        // Testing the parity of x + y carries the dot pattern around the corners. The extra
        // conditions here and below keep a one-pixel-thin rectangle from listing a pixel twice.
        if ((x + r.T) % 2 == 0)
            pixels << QPoint(x, r.T);
        if (r.B - 1 > r.T && (x + r.B - 1) % 2 == 0)
            pixels << QPoint(x, r.B - 1);
    }
    for (int y = r.T + 1; y < r.B - 1; ++y) {
        if ((r.L + y) % 2 == 0)
            pixels << QPoint(r.L, y);
        if (r.R - 1 > r.L && (r.R - 1 + y) % 2 == 0)
            pixels << QPoint(r.R - 1, y);
    }
    p.save();
    // XOR with white inverts each channel, 240 becoming 15, so drawing the same rectangle again
    // restores the pixels. pinta inherits this mode.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    pinta(p, pixels, QColor(255, 255, 255));
    p.restore();
}

void textoEmRelevo(QPainter &p, const QRect &caixa, const QString &texto)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    // The highlight goes first so that the shadow-coloured text lies on top; the painter's pen
    // stays changed afterwards.
    p.setPen(cores::clBtnHighlight);
    p.drawText(caixa.translated(1, 1), flags, texto);
    p.setPen(cores::clBtnShadow);
    p.drawText(caixa, flags, texto);
}

} // namespace desenho
