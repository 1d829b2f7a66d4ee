#include "common/JpegCodec.h"

#include "common/LimiteFotos.h"

#include <turbojpeg.h>

#include <memory>

namespace jpeg {

namespace {

struct HandleCloser {
    void operator()(void *h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Setting up a decompressor costs more than reading a thumbnail's header: each thread keeps
// one for all its pictures (null when it could not be made; asked again next time).
Handle &decompressor()
{
    thread_local Handle handle;
    if (!handle)
        handle.reset(tjInitDecompress());
    return handle;
}

} // namespace

bool looksLikeJpeg(const QByteArray &data)
{
    return data.size() > 3 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xD8;
}

QSize imageSize(const QByteArray &data)
{
    if (!looksLikeJpeg(data))
        return QSize();
    void *h = decompressor().get();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!h || tjDecompressHeader3(h, reinterpret_cast<const unsigned char *>(data.constData()),
                                  static_cast<unsigned long>(data.size()), &width, &height, &subsampling, &colorspace) != 0)
        return QSize();
    return QSize(width, height);
}

QImage decode(const QByteArray &data, QSize atLeast)
{
    const QSize full = imageSize(data);
    // The header is all a forged file needs to claim gigabytes: it is checked first.
    if (!full.isValid() || !FotoCabeNoLimite(full))
        return QImage();
    int width = full.width(), height = full.height();
    if (atLeast.isValid()) {
        int count = 0;
        const tjscalingfactor *factors = tjGetScalingFactors(&count);
        // Factors come largest first; keep the smallest that still covers the wanted size.
        for (int i = 0; i < count; ++i) {
            const tjscalingfactor f = factors[i];
            if (f.num > f.denom)
                continue;
            const int w = TJSCALED(full.width(), f), h = TJSCALED(full.height(), f);
            if (w >= atLeast.width() && h >= atLeast.height() && w * h < width * height) {
                width = w;
                height = h;
            }
        }
    }
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        return QImage();
    Handle &h = decompressor();
    if (!h)
        return QImage();
    const int result = tjDecompress2(h.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                     static_cast<unsigned long>(data.size()), image.bits(), width,
                                     static_cast<int>(image.bytesPerLine()), height, TJPF_RGB, TJFLAG_ACCURATEDCT);
    // A warning (for instance a truncated but usable file) still gives a picture.
    if (result != 0 && tjGetErrorCode(h.get()) == TJERR_FATAL) {
        // No state of a broken file reaches the next picture.
        h.reset();
        return QImage();
    }
    return image;
}

QByteArray encode(const QImage &image, int quality)
{
    if (image.isNull())
        return QByteArray();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Handle h(tjInitCompress());
    if (!h)
        return QByteArray();
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(h.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                                   rgb.height(), TJPF_RGB, &buffer, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    QByteArray out;
    if (result == 0)
        out = QByteArray(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    tjFree(buffer);
    return out;
}

} // namespace jpeg
