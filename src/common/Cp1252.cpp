#include "common/Cp1252.h"

#include "common/Erros.h"

namespace cp1252 {

namespace {
// Characters of bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined,
// which are read as the control character of the same value, as Windows does.
constexpr char16_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QString decodifica(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c >= 0x80 && c <= 0x9F && kAltos[c - 0x80] != 0)
            out += QChar(kAltos[c - 0x80]);
        else
            out += QChar(c);
    }
    return out;
}

QByteArray codifica(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        int achado = -1;
        for (int i = 0; i < 32; ++i)
            if (kAltos[i] == c || (kAltos[i] == 0 && c == 0x80 + i))
                achado = i;
        if (achado < 0)
            throw ErroConversao(QStringLiteral("The character '%1' (U+%2) has no place in the Windows-1252 code page")
                                    .arg(ch)
                                    .arg(static_cast<int>(c), 4, 16, QLatin1Char('0')));
        out += static_cast<char>(0x80 + achado);
    }
    return out;
}

} // namespace cp1252
