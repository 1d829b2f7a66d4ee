#pragma once
// The Windows Latin-1 code page (Windows-1252), in which settings files are written.

#include <QByteArray>
#include <QString>

namespace cp1252 {

QString decodifica(const QByteArray &bytes);
// Throws ErroConversao for a character that the code page cannot hold.
QByteArray codifica(const QString &texto);

} // namespace cp1252
