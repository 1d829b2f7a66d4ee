#pragma once
// A card's decoded photo as the program keeps it: no larger than the card's picture box, in
// 16-bit colour (a long queue of cards then costs little memory).

#include <QImage>
#include <QSize>

// The picture box of a participant card.
inline constexpr QSize kCaixaFotoCartao(150, 200);

// The photo scaled down to the box when larger, packed in 16-bit colour; a null or already
// packed photo comes back as it is.
QImage CompactaFoto(const QImage &foto);
