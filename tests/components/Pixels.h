#pragma once
// Pixel helpers of the component tests: colours by name in failure messages, boxes of a colour.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace pixels {

inline QString nome(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y).name();
}

// The smallest rectangle holding every pixel of `cor` inside `area`.
inline QRect caixaDaCor(const QImage &img, const QColor &cor, QRect area = QRect())
{
    if (area.isNull())
        area = img.rect();
    QRect caixa;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == cor)
                caixa |= QRect(x, y, 1, 1);
    return caixa;
}

inline int contaCor(const QImage &img, const QColor &cor)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == cor;
    return n;
}

} // namespace pixels
