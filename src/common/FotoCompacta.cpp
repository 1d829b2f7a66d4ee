#include "common/FotoCompacta.h"

QImage CompactaFoto(const QImage &foto)
{
    if (foto.isNull() || foto.format() == QImage::Format_RGB16)
        return foto;
    // Decoded at least as large as the box; anything larger is never seen.
    QImage rgb = foto.width() > kCaixaFotoCartao.width() || foto.height() > kCaixaFotoCartao.height()
                     ? foto.scaled(kCaixaFotoCartao, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : foto;
    if (rgb.format() != QImage::Format_RGB888)
        rgb = rgb.convertToFormat(QImage::Format_RGB888);
    // Packed by hand: the general conversion goes through 32-bit pixels and costs several
    // times more, which shows on a queue of hundreds of cards.
    const int largura = rgb.width(), altura = rgb.height();
    QImage compacta(rgb.size(), QImage::Format_RGB16);
    for (int y = 0; y < altura; ++y) {
        const uchar *origem = rgb.constScanLine(y);
        auto *destino = reinterpret_cast<quint16 *>(compacta.scanLine(y));
        for (int x = 0; x < largura; ++x, origem += 3)
            destino[x] = static_cast<quint16>(((origem[0] & 0xF8) << 8) | ((origem[1] & 0xFC) << 3) | (origem[2] >> 3));
    }
    return compacta;
}
