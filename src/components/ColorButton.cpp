// Painting and hover colour of the colour button.

#include "components/ColorButton.h"

#include "common/ui/Cores.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

TColorButton::TColorButton(QWidget *parent)
    : QPushButton(parent), FBackBeforeHoverColor(cores::clBtnFace), FBackColor(cores::clBtnFace),
      FForeColor(cores::clBtnText), FHoverColor(cores::clBtnFace)
{
    // Every paint covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorButton::SetBackColor(const QColor &v)
{
    if (v == FBackColor)
        return;
    FBackColor = v;
    update();
}

void TColorButton::SetForeColor(const QColor &v)
{
    if (v == FForeColor)
        return;
    FForeColor = v;
    update();
}

void TColorButton::SetHoverColor(const QColor &v)
{
    if (v == FHoverColor)
        return;
    FHoverColor = v;
    update();
}

void TColorButton::enterEvent(QEnterEvent *event)
{
    // The face must be saved before SetBackColor replaces FBackColor, because hovering works by
    // making the hover colour the face. While the mouse is inside, BackColor() therefore returns
    // the hover colour.
    FBackBeforeHoverColor = FBackColor;
    SetBackColor(FHoverColor);
    update();
    QPushButton::enterEvent(event);
}

void TColorButton::leaveEvent(QEvent *event)
{
    // Leaving writes back the face saved on entering, even over one set meanwhile.
    SetBackColor(FBackBeforeHoverColor);
    update();
    QPushButton::leaveEvent(event);
}

void TColorButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

QImage TColorButton::Desenha(const PedidoDePintura &pedido) const
{
    QImage imagem(size(), QImage::Format_RGB32);
    const QWidget *pai = parentWidget();
    imagem.fill(pai ? pai->palette().color(pai->backgroundRole()) : palette().color(QPalette::Window));
    QPainter p(&imagem);
    // A painter on a QImage does not start with the widget's font, and Pinta also measures the
    // disabled caption with it.
    p.setFont(font());
    Pinta(p, pedido);
    return imagem;
}

void TColorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The image has the widget's full size, which WA_OpaquePaintEvent relies on.
    p.drawImage(0, 0, Desenha({isDown(), hasFocus(), !isEnabled()}));
}

void TColorButton::Pinta(QPainter &p, const PedidoDePintura &pedido) const
{
    const Retangulo item = Retangulo::de(rect());
    Retangulo r = item;
    // Each frame shrinks r by its own thickness, so what is left at the end is the face. A raised,
    // focused 100 by 30 button goes from {0, 0, 100, 30} to {1, 1, 99, 29} and then {3, 3, 97,
    // 27}.
    if (IsFocused() || pedido.focado) {
        desenho::retangulo(p, r, &cores::clWindowFrame, nullptr);
        r = r.encolhido(1);
    }
    if (pedido.pressionado) {
        desenho::retangulo(p, r, &cores::clBtnShadow, &cores::clBtnFace);
        r = r.encolhido(1);
    } else {
        // The classic raised push-button frame, two pixels on each side, face inside.
        desenho::preenche(p, r, cores::clBtnFace);
        // polilinha leaves out the last point, so each list ends one pixel past what it draws: T -
        // 1 makes the outer dark line stop at row T. The light lines leave the bottom-left and
        // top-right corners to the dark ones.
        const QVector<QPoint> fora_claro{{r.L, r.B - 2}, {r.L, r.T}, {r.R - 1, r.T}};
        const QVector<QPoint> fora_escuro{{r.L, r.B - 1}, {r.R - 1, r.B - 1}, {r.R - 1, r.T - 1}};
        const QVector<QPoint> dentro_claro{{r.L + 1, r.B - 3}, {r.L + 1, r.T + 1}, {r.R - 2, r.T + 1}};
        const QVector<QPoint> dentro_escuro{{r.L + 1, r.B - 2}, {r.R - 2, r.B - 2}, {r.R - 2, r.T}};
        desenho::polilinha(p, fora_claro, cores::clBtnHighlight);
        desenho::polilinha(p, fora_escuro, cores::cl3DDkShadow);
        desenho::polilinha(p, dentro_claro, cores::cl3DLight);
        desenho::polilinha(p, dentro_escuro, cores::clBtnShadow);
        r = r.encolhido(2);
    }
    // On the same button pressed, {2, 2, 98, 28} becomes {3, 3, 99, 29}: an enabled caption moves
    // with it and a clBtnFace strip stays at the left and top.
    if (pedido.pressionado)
        r = r.deslocado(1, 1);
    desenho::preenche(p, r, FBackColor);
    const QString caption = text();
    if (pedido.desabilitado) {
        // Embossed, placed from the control's own corner rather than the face's.
        const QSize t = PintorGlifo::TamanhoTexto(p.font(), caption);
        desenho::textoEmRelevo(p, QRect(QPoint((r.largura() - t.width()) / 2, (r.altura() - t.height()) / 2), t), caption);
    } else {
        p.setPen(FForeColor);
        p.drawText(r.qrect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    }
    // Measured from item, so it stays put while the button is pressed, and drawn last because it
    // inverts the pixels already there.
    if (IsFocused() && pedido.focado)
        desenho::retanguloDeFoco(p, item.encolhido(4));
}
