#pragma once
// The largest photo the program decodes. A JPEG's header may claim any size: one of a few
// hundred bytes claiming 30000 x 30000 pixels would have the decoder take gigabytes and
// minutes, at every reload of the board. Photos above the limit are not decoded at all.

#include <QSize>

// The limit in pixels: the deployment setting LimiteMegapixelsFoto (whole megapixels of
// 1,000,000 pixels), 50 when it is not set or not a positive number.
qint64 LimitePixelsFoto();

// True when a photo of `tamanho` may be decoded; otherwise false, and a line in the debug
// log (debug mode only) says which size was refused.
bool FotoCabeNoLimite(QSize tamanho);
