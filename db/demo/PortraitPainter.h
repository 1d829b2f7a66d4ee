#pragma once
// Drawn portraits for the demo members: head and shoulders, different for every seed.

#include <QImage>
#include <QString>

namespace demo {

// A portrait of `size` for the person with this seed; `initials` are written on the shirt.
QImage paintPortrait(quint32 seed, const QString &initials, QSize size = QSize(360, 480));

} // namespace demo
