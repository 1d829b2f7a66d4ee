#pragma once
// The picture of a participant card. A small thumbnail is kept as its JPEG and decoded when
// the card is drawn; the decoded pictures of the cards drawn last are kept (a bounded number
// for the whole program), the others let go until their card is drawn again. A picture given
// decoded is kept at the size it was decoded (never above the card's picture box) in 16-bit
// colour. Either way it is stretched into its box when painted, so that a long queue costs
// little memory and its load decodes only what is seen.

#include "data/LeitorFila.h"

#include <QImage>
#include <QLabel>

#include <list>

class FotoCartao : public QLabel {
public:
    explicit FotoCartao(QWidget *parent = nullptr) : QLabel(parent) {}
    ~FotoCartao() override;

    // A decoded photo as a card keeps it: no larger than the picture box, in 16-bit colour.
    static QImage Compacta(const QImage &foto);
    // How many decoded pictures of compressed thumbnails the program keeps at most.
    static constexpr size_t kDecodificadasGuardadas = 128;

    // The photo shown (null: none); compacted unless it already is.
    void DefineFoto(const QImage &foto);
    // The thumbnail as LeMiniaturas gives it.
    void DefineMiniatura(const MiniaturaCartao &miniatura);
    // The picture shown, decoded now when it is not at hand (null: none, or undecodable).
    const QImage &Foto() const;
    // Whether the decoded picture is at hand (a compressed one is decoded when drawn).
    bool Decodificada() const { return !foto_.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void esquece();

    QByteArray jpeg_;        // the compressed thumbnail, when the card keeps one
    mutable QImage foto_;    // the decoded picture, when at hand
    mutable bool falhou_ = false; // the compressed thumbnail could not be decoded
    mutable bool naLista_ = false;
    mutable std::list<const FotoCartao *>::iterator posicao_;
};
