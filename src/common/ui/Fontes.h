#pragma once
// Fonts of the forms, given as the designer gives them: family and height in pixels.

#include <QFont>

inline QFont Fonte(const char *familia, int pixels, bool negrito = false)
{
    QFont f(QString::fromLatin1(familia));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}
