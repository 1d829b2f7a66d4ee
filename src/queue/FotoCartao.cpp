#include "queue/FotoCartao.h"

#include "common/JpegCodec.h"

#include <QPainter>

namespace {

const QSize kCaixa(150, 200);

// The cards whose compressed thumbnail is decoded, most recently drawn first.
std::list<const FotoCartao *> &decodificadas()
{
    static std::list<const FotoCartao *> lista;
    return lista;
}

} // namespace

FotoCartao::~FotoCartao()
{
    esquece();
}

QImage FotoCartao::Compacta(const QImage &foto)
{
    if (foto.isNull() || foto.format() == QImage::Format_RGB16)
        return foto;
    // Decoded at least as large as the box; anything larger is never seen.
    QImage rgb = foto.width() > kCaixa.width() || foto.height() > kCaixa.height()
                     ? foto.scaled(kCaixa, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : foto;
    if (rgb.format() != QImage::Format_RGB888)
        rgb = rgb.convertToFormat(QImage::Format_RGB888);
    // Packed by hand: the general conversion goes through 32-bit pixels and costs several
    // times more, which shows on a queue of hundreds of cards.
    const int largura = rgb.width(), altura = rgb.height();
    QImage compacta(rgb.size(), QImage::Format_RGB16);
    for (int y = 0; y < altura; ++y) {
        const uchar *origem = rgb.constScanLine(y);
        auto *destino = reinterpret_cast<quint16 *>(compacta.scanLine(y));
        for (int x = 0; x < largura; ++x, origem += 3)
            destino[x] = static_cast<quint16>(((origem[0] & 0xF8) << 8) | ((origem[1] & 0xFC) << 3) | (origem[2] >> 3));
    }
    return compacta;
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

const QImage &FotoCartao::Foto() const
{
    if (jpeg_.isEmpty() || falhou_)
        return foto_;
    auto &lista = decodificadas();
    if (naLista_) {
        lista.splice(lista.begin(), lista, posicao_);
        return foto_;
    }
    foto_ = Compacta(jpeg::decode(jpeg_, kCaixa));
    if (foto_.isNull()) {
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
