#pragma once
// JPEG decoding and encoding through libjpeg-turbo.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace jpeg {

// True when the bytes start like a JPEG file (SOI marker).
bool looksLikeJpeg(const QByteArray &data);

// Decodes a JPEG; a null image when the data is not a decodable JPEG or its header claims
// more pixels than LimitePixelsFoto (then nothing is decoded). When `atLeast` is given, the
// decoder may scale down by 1/2, 1/4 or 1/8 while staying at least that large.
QImage decode(const QByteArray &data, QSize atLeast = QSize());

// Size of a JPEG's picture without decoding it; invalid when the data is not a JPEG.
QSize imageSize(const QByteArray &data);

// Encodes an image as a baseline JPEG with 4:2:0 chroma subsampling.
QByteArray encode(const QImage &image, int quality = 85);

} // namespace jpeg
