/*
 * Paints a cartoon portrait from geometry alone, with one random generator choosing the colours,
 * hair, glasses, beard and small differences in proportion. Shapes go down from back to front, so
 * each layer covers the one before: background, body, back hair, face, top hair, features,
 * initials. Most measures are fractions of the image's width and height, and the features hang
 * from the head rectangle, so moving or resizing the head carries them along.
 */
#include "db/demo/PortraitPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace demo {

namespace {

const QColor kSkins[] = {{255, 224, 196}, {241, 194, 155}, {224, 172, 125}, {198, 134, 66},
                         {141, 85, 36},   {110, 66, 30},   {255, 205, 170}, {232, 190, 160}};
const QColor kHair[] = {{20, 15, 10},  {60, 40, 25},    {110, 70, 35}, {170, 120, 60},
                        {220, 190, 120}, {150, 150, 150}, {230, 230, 230}, {140, 40, 20}};
const QColor kBackgrounds[] = {{190, 215, 235}, {215, 235, 200}, {240, 225, 200}, {225, 210, 235},
                               {200, 230, 230}, {235, 205, 205}, {220, 220, 220}, {245, 240, 210}};

} // namespace

QImage paintPortrait(quint32 seed, const QString &initials, QSize size)
{
    QRandomGenerator rng(seed);
    // The bound is the array's own length, so a palette can grow or shrink without a change here,
    // though that shifts which colour a seed gets.
    auto pick = [&rng](const auto &array) { return array[rng.bounded(static_cast<int>(std::size(array)))]; };
    const QColor background = pick(kBackgrounds);
    const QColor skin = pick(kSkins);
    const QColor hair = pick(kHair);
    // Saturation and value both stay within 90 to 229, which keeps the shirt away from grey, black
    // and full glare.
    const QColor shirt = QColor::fromHsv(rng.bounded(360), 90 + rng.bounded(140), 90 + rng.bounded(140));
    // The draws come from one sequence: adding, removing or moving one changes what the later ones
    // give, and so the portrait of an existing seed.
    const int hairStyle = rng.bounded(5);
    const bool glasses = rng.bounded(4) == 0;
    const bool beard = rng.bounded(5) == 0;

    // A new QImage holds undefined pixels; the gradient below fills the whole rectangle, so
    // nothing needs clearing first.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();

    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0, background.lighter(115));
    bg.setColorAt(1, background.darker(110));
    p.fillRect(image.rect(), bg);

    // Shoulders and neck.
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    // The body runs from 0.74 to 1.14 of the height, so the image's edge cuts off its bottom and
    // the shoulders seem to continue below.
    p.drawRoundedRect(QRectF(w * 0.08, h * 0.74, w * 0.84, h * 0.4), w * 0.2, w * 0.2);
    p.setBrush(skin.darker(108));
    // The neck spans 0.58 to 0.76 of the height: its lower end overlaps the shirt and the head,
    // painted later, meets or covers its top.
    p.drawRect(QRectF(w * 0.42, h * 0.58, w * 0.16, h * 0.18));

    const qreal headW = w * (0.40 + rng.bounded(8) / 100.0);
    const qreal headH = h * (0.36 + rng.bounded(6) / 100.0);
    const QRectF head((w - headW) / 2, h * 0.22, headW, headH);

    // Hair behind the head for long styles.
    p.setBrush(hair);
    // This has to come before the face, which then hides the middle and leaves hair showing around
    // it.
    if (hairStyle == 3)
        p.drawRoundedRect(QRectF(head.left() - w * 0.04, head.top() - h * 0.02, head.width() + w * 0.08, head.height() * 1.05),
                          w * 0.15, w * 0.15);
    p.setBrush(skin);
    p.drawEllipse(head);
    // Ears.
    p.drawEllipse(QRectF(head.left() - w * 0.03, head.center().y() - h * 0.03, w * 0.06, h * 0.08));
    p.drawEllipse(QRectF(head.right() - w * 0.03, head.center().y() - h * 0.03, w * 0.06, h * 0.08));

    // Hair on top.
    p.setBrush(hair);
    // Chord angles are in sixteenths of a degree, counterclockwise from three o'clock, so 0 to 180
    // * 16 fills the upper half. On a 480 pixel high image with the smallest head (about 173), the
    // cap is 107 high and its half ends some 44 below the head's top, above the brows at about 56.
    const QRectF cap(head.left() - 4, head.top() - 10, head.width() + 8, head.height() * 0.62);
    switch (hairStyle) {
    case 0: // short
        p.drawChord(cap, 0, 180 * 16);
        break;
    case 1: // side parting
        p.drawChord(cap, 10 * 16, 170 * 16);
        p.drawEllipse(QRectF(head.left(), head.top() - 6, head.width() * 0.6, head.height() * 0.25));
        break;
    case 2: // bald with sides
        // The two 60 degree chords are centred on 180 and 0 degrees, the left and right edges of
        // the head, and leave the crown bare.
        p.drawChord(head.adjusted(0, head.height() * 0.25, 0, 0), 150 * 16, 60 * 16);
        p.drawChord(head.adjusted(0, head.height() * 0.25, 0, 0), -30 * 16, 60 * 16);
        break;
    case 3: // long
        p.drawChord(cap.adjusted(-4, -4, 4, 0), 0, 180 * 16);
        break;
    default: // curly
        // Nine circles spread from one side of the head to the other, the odd ones 6 pixels lower
        // for an uneven outline.
        for (int i = 0; i < 9; ++i) {
            const qreal x = head.left() + head.width() * (i / 8.0) - w * 0.05;
            p.drawEllipse(QRectF(x, head.top() - h * 0.04 + (i % 2) * 6, w * 0.11, w * 0.11));
        }
        break;
    }

    // Eyes, brows, nose, mouth.
    const qreal eyeY = head.top() + head.height() * 0.45;
    const qreal eyeDx = head.width() * 0.2;
    const qreal cx = head.center().x();
    for (int side : {-1, 1}) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx + side * eyeDx, eyeY), w * 0.04, h * 0.018);
        p.setBrush(QColor::fromHsv(rng.bounded(360), 120, 90));
        p.drawEllipse(QPointF(cx + side * eyeDx, eyeY), w * 0.018, w * 0.018);
        p.setPen(QPen(hair.darker(120), w * 0.012, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx + side * eyeDx - w * 0.045, eyeY - h * 0.04), QPointF(cx + side * eyeDx + w * 0.045, eyeY - h * 0.045));
        // The brow needed a pen; without this reset the second eye would get an outline.
        p.setPen(Qt::NoPen);
    }
    if (glasses) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 40, 40), w * 0.01));
        for (int side : {-1, 1})
            p.drawRoundedRect(QRectF(cx + side * eyeDx - w * 0.065, eyeY - h * 0.03, w * 0.13, h * 0.06), 6, 6);
        // The bridge joins the inner edges of the lenses, each 0.065 of the width from its eye's
        // centre.
        p.drawLine(QPointF(cx - eyeDx + w * 0.065, eyeY), QPointF(cx + eyeDx - w * 0.065, eyeY));
        p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(skin.darker(130), w * 0.01, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, eyeY + h * 0.02), QPointF(cx - w * 0.015, eyeY + h * 0.09));
    p.drawLine(QPointF(cx - w * 0.015, eyeY + h * 0.09), QPointF(cx + w * 0.01, eyeY + h * 0.09));
    // The chord sweeps from 200 to 340 degrees, the lower part of the face, and is painted before
    // the mouth so that the smile stays visible.
    if (beard) {
        p.setPen(Qt::NoPen);
        p.setBrush(hair);
        p.drawChord(head.adjusted(head.width() * 0.08, head.height() * 0.2, -head.width() * 0.08, 0), 200 * 16, 140 * 16);
    }
    QPainterPath smile;
    const qreal mouthY = eyeY + h * 0.14;
    smile.moveTo(cx - w * 0.07, mouthY);
    // The curve sinks half as far as its control point, so the smile is 0.5 to 2 percent of the
    // height deep.
    smile.quadTo(cx, mouthY + h * (0.01 + rng.bounded(4) / 100.0), cx + w * 0.07, mouthY);
    p.setPen(QPen(QColor(150, 50, 50), w * 0.014, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);

    // Initials on the shirt.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(h * 0.07));
    font.setBold(true);
    p.setFont(font);
    p.setPen(shirt.lightness() > 128 ? QColor(30, 30, 30) : QColor(245, 245, 245));
    p.drawText(QRectF(0, h * 0.82, w, h * 0.12), Qt::AlignCenter, initials);
    // The painter must let go of the image before it is returned, since its own destructor would
    // run only afterwards.
    p.end();
    return image;
}

} // namespace demo
