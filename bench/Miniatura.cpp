// The thumbnail of a 12-megapixel photo, against its floor (a bare TurboJPEG decode and
// encode of the same photo), with ImageMagick's "convert -thumbnail" for comparison.

#include "Medicao.h"

#include "common/JpegCodec.h"
#include "common/Miniaturas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <turbojpeg.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir pasta;

    // A 4000 x 3000 photo with detail everywhere (gradients and noise compress like a photo).
    QImage foto(4000, 3000, QImage::Format_RGB888);
    QRandomGenerator rng(12);
    for (int y = 0; y < foto.height(); ++y) {
        uchar *linha = foto.scanLine(y);
        for (int x = 0; x < foto.width(); ++x) {
            linha[3 * x] = static_cast<uchar>((x / 16 + rng.bounded(24)) & 0xFF);
            linha[3 * x + 1] = static_cast<uchar>((y / 12 + rng.bounded(24)) & 0xFF);
            linha[3 * x + 2] = static_cast<uchar>(((x + y) / 28 + rng.bounded(24)) & 0xFF);
        }
    }
    const QByteArray dados = jpeg::encode(foto, 90);
    const QString arquivo = pasta.filePath(QStringLiteral("temp_thumb_0001.jpg"));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
    f.close();

    const double miniatura = medianaMs(9, [&] { RedimensionaJPEG(arquivo, 120, 160); });

    const double piso = medianaMs(9, [&] {
        tjhandle d = tjInitDecompress();
        std::vector<unsigned char> rgb(static_cast<size_t>(4000) * 3000 * 3);
        tjDecompress2(d, reinterpret_cast<const unsigned char *>(dados.constData()), static_cast<unsigned long>(dados.size()),
                      rgb.data(), 4000, 0, 3000, TJPF_RGB, 0);
        tjDestroy(d);
        tjhandle c = tjInitCompress();
        unsigned char *saida = nullptr;
        unsigned long tamanho = 0;
        tjCompress2(c, rgb.data(), 4000, 0, 3000, TJPF_RGB, &saida, &tamanho, TJSAMP_420, 75, 0);
        tjFree(saida);
        tjDestroy(c);
    });

    double magick = -1;
    const QString destino = pasta.filePath(QStringLiteral("magick.jpg"));
    if (QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-version")}) == 0) {
        magick = medianaMs(5, [&] {
            QProcess::execute(QStringLiteral("convert"), {arquivo, QStringLiteral("-thumbnail"), QStringLiteral("120x160"), destino});
        });
    }

    std::printf("12 MP photo to a 120x160 thumbnail: %.1f ms, floor (decode+encode) %.1f ms, ratio %.2f; "
                "convert -thumbnail %.1f ms\n",
                miniatura, piso, miniatura / piso, magick);
    return 0;
}
