/*
 * Checks where a photo lands inside a thumbnail box, and then the thumbnail file itself. The
 * geometry test works on sizes alone; the file test writes a photo to a scratch folder, has it
 * resized and samples the decoded result.
 */
#include "common/Erros.h"
#include "common/JpegCodec.h"
#include "common/Miniaturas.h"
#include "support/TestDatabases.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(Miniaturas, GeometryFollowsTheLongerSide)
{
    struct Caso { QSize foto; int largura, altura; QRect esperado; };
    // The longer side fills the box and the other follows in proportion: 400 x 300 in 100 x 100
    // gives height 75 and top (100 - 75) / 2 = 12. For 500 x 200 in 120 x 20 the height is 48, so
    // the top is (20 - 48) / 2 = -14.
    const Caso casos[] = {
        {{400, 300}, 100, 100, {0, 12, 100, 75}},  // landscape: 12.5 truncated
        {{300, 400}, 100, 100, {12, 0, 75, 100}},  // portrait
        {{200, 200}, 100, 50, {25, 0, 50, 50}},    // square counts as portrait
        {{4, 1}, 10, 10, {0, 4, 10, 2}},           // 2.5 rounds to even 2
        {{4, 3}, 10, 10, {0, 1, 10, 8}},           // 7.5 rounds to even 8
        {{3, 4}, 10, 10, {1, 0, 8, 10}},
        {{1000, 100}, 120, 160, {0, 74, 120, 12}},
        {{100, 1000}, 120, 160, {52, 0, 16, 160}},
        {{500, 200}, 120, 20, {0, -14, 120, 48}},  // wider box than the photo: it overflows, centred
    };
    for (const Caso &c : casos)
        EXPECT_EQ(GeometriaMiniatura(c.foto, c.largura, c.altura), c.esperado) << c.foto.width() << "x" << c.foto.height();
    // Caught by hand because the message matters: with both sides zero, the width is reported
    // first.
    try {
        GeometriaMiniatura(QSize(10, 10), 0, 0);
        FAIL();
    } catch (const ErroArgumento &e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Invalid Width"));
    }
    try {
        GeometriaMiniatura(QSize(10, 10), 5, 0);
        FAIL();
    } catch (const ErroArgumento &e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Invalid Height"));
    }
}

TEST(Miniaturas, TheThumbnailFileIsTheLetterboxedPhoto)
{
    testing_support::ScratchFolder pasta;
    QImage foto(400, 300, QImage::Format_RGB888);
    foto.fill(QColor(200, 0, 0));
    QFile arquivo(pasta.file(QStringLiteral("temp_thumb_0001.jpg")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(jpeg::encode(foto, 95));
    arquivo.close();

    RedimensionaJPEG(arquivo.fileName(), 100, 100);
    // The thumbnail is written beside the photo, its name prefixed with _mini_.
    QFile mini(pasta.file(QStringLiteral("_mini_temp_thumb_0001.jpg")));
    ASSERT_TRUE(mini.open(QIODevice::ReadOnly));
    const QImage caixa = jpeg::decode(mini.readAll());
    ASSERT_EQ(caixa.size(), QSize(100, 100));
    // The photo covers rows 12 to 86, so rows 5 and 95 fall in the bands; loose bounds allow for
    // JPEG loss.
    EXPECT_GT(QColor(caixa.pixel(50, 5)).lightness(), 240);  // white band above
    EXPECT_GT(QColor(caixa.pixel(50, 95)).lightness(), 240); // and below
    EXPECT_GT(QColor(caixa.pixel(50, 50)).red(), 170);
    EXPECT_LT(QColor(caixa.pixel(50, 50)).green(), 60);

    // A bad size and a missing file are told apart by exception type.
    EXPECT_THROW(RedimensionaJPEG(arquivo.fileName(), 0, 10), ErroArgumento);
    EXPECT_THROW(RedimensionaJPEG(pasta.file(QStringLiteral("nao-existe.jpg")), 10, 10), std::runtime_error);
}
