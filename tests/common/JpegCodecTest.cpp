/*
 * Round-trips drawn pictures through the JPEG encoder and decoder, checking size, colours,
 * reduced-size decoding and the null image returned for unusable data. The four-coloured picture
 * makes a swapped axis or colour channel show up as a wrong corner.
 */
#include "common/JpegCodec.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, w, h, Qt::green);
    p.fillRect(0, h, w, h, Qt::blue);
    p.fillRect(w, h, w, h, Qt::white);
    return image;
}

// JPEG is lossy, so each channel may differ by up to 11 levels.
bool near(QRgb a, QColor b) { return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 && std::abs(qBlue(a) - b.blue()) < 12; }

} // namespace

TEST(JpegCodec, EncodesAndDecodesAPicture)
{
    const QByteArray data = jpeg::encode(quadrants(QSize(320, 240)), 90);
    ASSERT_TRUE(jpeg::looksLikeJpeg(data));
    EXPECT_EQ(jpeg::imageSize(data), QSize(320, 240));
    const QImage back = jpeg::decode(data);
    ASSERT_EQ(back.size(), QSize(320, 240));
    // The sampled points lie at least 80 pixels from the inner borders, clear of colour bleeding
    // between quadrants.
    EXPECT_TRUE(near(back.pixel(40, 40), Qt::red));
    EXPECT_TRUE(near(back.pixel(280, 40), Qt::green));
    EXPECT_TRUE(near(back.pixel(40, 200), Qt::blue));
    EXPECT_TRUE(near(back.pixel(280, 200), Qt::white));
}

TEST(JpegCodec, ScaledDecodingStaysAtLeastTheAskedSize)
{
    const QByteArray data = jpeg::encode(quadrants(QSize(1600, 1200)));
    EXPECT_EQ(jpeg::decode(data, QSize(300, 200)).size(), QSize(400, 300)); // 1/4
    // A quarter would be 400 wide, one short of 401, so the next eighth up is expected.
    EXPECT_EQ(jpeg::decode(data, QSize(401, 200)).size(), QSize(600, 450)); // 3/8
    EXPECT_EQ(jpeg::decode(data, QSize(1600, 1200)).size(), QSize(1600, 1200));
}

TEST(JpegCodec, DataThatIsNotAJpegGivesNoPicture)
{
    // The explicit length 12 takes in the literal's closing NUL; the last case is a real JPEG cut
    // to 20 bytes.
    const QByteArray cases[] = {QByteArray(), QByteArray("not a picture"), QByteArray("\xFF\xD8\xFF\xE0garbage", 12),
                                jpeg::encode(quadrants(QSize(64, 64))).left(20)};
    for (const QByteArray &data : cases)
        EXPECT_TRUE(jpeg::decode(data).isNull()) << data.size();
}
