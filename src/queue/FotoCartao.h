#pragma once
// The picture of a participant card. It keeps the thumbnail at the size it was decoded (never
// above the card's picture box) in 16-bit colour, and stretches it into its box when it is
// painted, so that a long queue costs little memory: no full-size photo and no scaled copy
// is kept.

#include <QImage>
#include <QLabel>

class FotoCartao : public QLabel {
public:
    explicit FotoCartao(QWidget *parent = nullptr) : QLabel(parent) {}

    // A decoded photo as a card keeps it: no larger than the picture box, in 16-bit colour.
    static QImage Compacta(const QImage &foto);

    // The photo shown (null: none); compacted unless it already is.
    void DefineFoto(const QImage &foto);
    const QImage &Foto() const { return foto_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage foto_;
};
