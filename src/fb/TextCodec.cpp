/*
 * Converts text to and from the bytes of the connection character set. UTF-8 goes through Qt, and
 * the other two charsets map one byte to one character.
 */
#include "fb/TextCodec.h"

#include "fb/Error.h"

#include <QList>

namespace fb {

Charset charsetFromName(const QString &name)
{
    // Case and outer blanks are ignored. An unknown name throws instead of falling back to a
    // default.
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("UTF8") || n == QLatin1String("UNICODE_FSS"))
        return Charset::Utf8;
    if (n.isEmpty() || n == QLatin1String("NONE") || n == QLatin1String("OCTETS"))
        return Charset::None;
    if (n == QLatin1String("ISO8859_1") || n == QLatin1String("LATIN1"))
        return Charset::Latin1;
    throw Error(QStringLiteral("Unsupported connection character set %1").arg(name));
}

QByteArray encodeText(const QString &text, Charset charset)
{
    if (charset == Charset::Utf8)
        return text.toUtf8();
    // None is handled like Latin1: é (U+00E9) becomes one byte, while € (U+20AC) throws.
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0xFF) {
            // A character beyond U+FFFF takes two QChars; both are shown so the message names the
            // whole character.
            const QString shown = text.at(i).isSurrogate() && i + 1 < text.size() ? text.mid(i, 2) : text.mid(i, 1);
            throw ConversionError(QStringLiteral("The character '%1' (U+%2) cannot be stored in the ISO8859_1 character set")
                                      .arg(shown)
                                      .arg(shown.toUcs4().value(0), 4, 16, QLatin1Char('0')));
        }
        out[i] = static_cast<char>(c);
    }
    return out;
}

QString decodeText(const char *data, int length, Charset charset)
{
    if (charset == Charset::Utf8)
        return QString::fromUtf8(data, length);
    return QString::fromLatin1(data, length);
}

} // namespace fb
