#pragma once
// A small real JPEG whose frame header is rewritten to claim another size: the few hundred
// bytes a forged photo needs to make a decoder allocate gigabytes.

#include "common/JpegCodec.h"

#include <QByteArray>
#include <QImage>

namespace testing_support {

inline QByteArray jpegQueAlega(int largura, int altura)
{
    QImage imagem(16, 16, QImage::Format_RGB888);
    imagem.fill(Qt::darkCyan);
    QByteArray dados = jpeg::encode(imagem, 50);
    const qsizetype sof = dados.indexOf(QByteArray("\xFF\xC0", 2)); // baseline frame header
    if (sof < 0)
        return QByteArray();
    dados[sof + 5] = static_cast<char>(altura >> 8);
    dados[sof + 6] = static_cast<char>(altura & 0xFF);
    dados[sof + 7] = static_cast<char>(largura >> 8);
    dados[sof + 8] = static_cast<char>(largura & 0xFF);
    return dados;
}

} // namespace testing_support
