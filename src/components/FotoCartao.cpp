/*
 * Paints a card's photo from a ready image or from JPEG data decoded when first needed. Cards
 * holding a decoded picture share one list, ordered by use, which limits how many stay in memory.
 */
#include "components/FotoCartao.h"

#include "common/FotoCompacta.h"
#include "common/JpegCodec.h"

#include <QPainter>

namespace {

// The cards whose compressed thumbnail is decoded, most recently drawn first.
std::list<const FotoCartao *> &decodificadas()
{
    static std::list<const FotoCartao *> lista;
    return lista;
}

} // namespace

FotoCartao::~FotoCartao()
{
    // The shared list holds plain pointers, so a card must leave it before it is destroyed.
    esquece();
}

QImage FotoCartao::Compacta(const QImage &foto)
{
    return CompactaFoto(foto);
}

void FotoCartao::esquece()
{
    if (naLista_) {
        decodificadas().erase(posicao_);
        naLista_ = false;
    }
}

void FotoCartao::DefineFoto(const QImage &foto)
{
    esquece();
    jpeg_.clear();
    falhou_ = false;
    foto_ = Compacta(foto);
    update();
}

void FotoCartao::DefineMiniatura(const MiniaturaCartao &miniatura)
{
    if (miniatura.jpeg.isEmpty()) {
        DefineFoto(miniatura.imagem);
        return;
    }
    esquece();
    jpeg_ = miniatura.jpeg;
    falhou_ = false;
    foto_ = QImage();
    update();
}

// The reference is to foto_, which another card's call may empty, so it should be used at once.
const QImage &FotoCartao::Foto() const
{
    if (jpeg_.isEmpty() || falhou_)
        return foto_;
    auto &lista = decodificadas();
    if (naLista_) {
        // splice moves the node without invalidating posicao_.
        lista.splice(lista.begin(), lista, posicao_);
        return foto_;
    }
    foto_ = Compacta(jpeg::decode(jpeg_, kCaixaFotoCartao));
    if (foto_.isNull()) {
        // Remembered so that bad data is not decoded again at every paint; setting a new picture
        // resets it.
        falhou_ = true;
        return foto_;
    }
    lista.push_front(this);
    posicao_ = lista.begin();
    naLista_ = true;
    // The picture drawn longest ago is let go; its card decodes it again when drawn.
    if (lista.size() > kDecodificadasGuardadas) {
        const FotoCartao *antiga = lista.back();
        lista.pop_back();
        antiga->naLista_ = false;
        antiga->foto_ = QImage();
    }
    return foto_;
}

void FotoCartao::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    const QImage &foto = Foto();
    if (foto.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(contentsRect(), foto);
}
