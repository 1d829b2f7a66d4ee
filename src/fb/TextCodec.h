#pragma once
// Conversion between QString and the bytes of a connection character set.

#include <QByteArray>
#include <QString>

namespace fb {

enum class Charset { Latin1, Utf8, None };

// Maps a Firebird character set name ("ISO8859_1", "UTF8", "NONE", ...) to the codec used.
Charset charsetFromName(const QString &name);

// Encodes text for the database. Throws fb::ConversionError naming the first character
// that the character set cannot hold; nothing is ever replaced silently.
QByteArray encodeText(const QString &text, Charset charset);
QString decodeText(const char *data, int length, Charset charset);
inline QString decodeText(const QByteArray &bytes, Charset charset)
{
    return decodeText(bytes.constData(), bytes.size(), charset);
}

} // namespace fb
