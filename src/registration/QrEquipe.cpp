// The team page's QR code after a registration.

#include "registration/QrEquipe.h"

#include "common/ui/Dialogos.h"
#include "web/ConfiguracaoWeb.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <qrencode.h>

#include <memory>

namespace qrEquipe {

QImage Imagem(const QString &texto, int modulo)
{
    const QByteArray utf8 = texto.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits, and the final 1 keeps upper
    // and lower case distinct. The unique_ptr releases the result through QRcode_free on every
    // return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                       &QRcode_free);
    if (!qr || modulo < 1)
        return {};
    constexpr int kMargem = 4;
    // The margin counts on both sides: a code 25 modules wide at 6 pixels gives (25 + 8) * 6 = 198
    // pixels.
    const int lado = (qr->width + 2 * kMargem) * modulo;
    // One byte per pixel, which is why the fill below can count pixels as bytes.
    QImage imagem(lado, lado, QImage::Format_Grayscale8);
    imagem.fill(Qt::white);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x) {
            // Bit 0 of each byte: the module is dark.
            if (!(qr->data[y * qr->width + x] & 1))
                continue;
            // Each dark module becomes a square of modulo by modulo pixels; at 6 pixels, module
            // 0,0 covers pixels 24 to 29 both ways. Light modules keep the white fill.
            for (int dy = 0; dy < modulo; ++dy) {
                uchar *linha = imagem.scanLine((y + kMargem) * modulo + dy);
                std::fill_n(linha + (x + kMargem) * modulo, modulo, uchar(0));
            }
        }
    return imagem;
}

// The image is made once, at the default module size. If encoding fails it is null and its label
// stays blank, but the address below can still be read.
DialogoQr::DialogoQr(const QString &endereco, QWidget *parent, const QString &aviso)
    : QDialog(parent), endereco_(endereco), aviso_(aviso), codigo_(Imagem(endereco))
{
    setObjectName(QStringLiteral("FrmQrEquipe"));
    setWindowTitle(QStringLiteral("Acompanhe a equipe no celular"));
    auto *layout = new QVBoxLayout(this);
    if (!aviso.isEmpty()) {
        auto *rotulo = new QLabel(aviso, this);
        rotulo->setObjectName(QStringLiteral("lblAviso"));
        rotulo->setWordWrap(true);
        QFont fonte = rotulo->font();
        fonte.setBold(true);
        rotulo->setFont(fonte);
        layout->addWidget(rotulo);
    }
    auto *texto = new QLabel(QStringLiteral("Aponte a câmera do celular para o código e acompanhe o lugar da equipe na fila."), this);
    texto->setWordWrap(true);
    layout->addWidget(texto);
    auto *imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("imgQr"));
    imagem->setPixmap(QPixmap::fromImage(codigo_));
    imagem->setAlignment(Qt::AlignCenter);
    layout->addWidget(imagem);
    auto *endereco_rotulo = new QLabel(endereco, this);
    endereco_rotulo->setObjectName(QStringLiteral("lblEndereco"));
    endereco_rotulo->setAlignment(Qt::AlignCenter);
    // Lets the operator select and copy the address with the mouse.
    endereco_rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(endereco_rotulo);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);
}

// A negative evento means no location is selected. The registration dialog asks this before
// closing, to decide whether the wait gets its own message or heads this dialog, so Mostra must
// apply the same test.
bool Mostrara(int evento, const QString &equipe)
{
    return evento >= 0 && !equipe.trimmed().isEmpty() && !EnderecoPublicoWeb().isEmpty();
}

void Mostra(int evento, const QString &equipe, QWidget *parent, const QString &aviso)
{
    if (!Mostrara(evento, equipe))
        return;
    // The dialog lives on the stack for the length of the modal call, so it is destroyed before
    // its parent could delete it.
    DialogoQr dialogo(EnderecoPaginaEquipe(EnderecoPublicoWeb(), evento, equipe), parent, aviso);
    dialogos::executaModal(&dialogo);
}

} // namespace qrEquipe
