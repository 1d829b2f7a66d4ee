// The bitmap button base and its glyph-and-caption painter (see BotaoComGlifo.h).

#include "components/BotaoComGlifo.h"

#include "common/ui/Cores.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

// ---- glyph painter ----

void PintorGlifo::DefineGlifo(const QImage &glifo, int numGlyphs)
{
    glifo_ = glifo;
    // At least 1, because TamanhoGlifo divides by it.
    numGlyphs_ = numGlyphs < 1 ? 1 : numGlyphs;
    // The prepared images were cut from the previous bitmap, so they are dropped and rebuilt on
    // demand.
    for (bool &p : preparado_)
        p = false;
}

QSize PintorGlifo::TamanhoGlifo() const
{
    if (glifo_.isNull())
        return QSize(0, 0);
    // The bitmap is a strip of equal images side by side: 36 wide with 2 images gives 18 each.
    // Columns left over by the division are ignored.
    return QSize(glifo_.width() / numGlyphs_, glifo_.height());
}

namespace {

// The transparent colour of a glyph bitmap is the colour of its bottom-left pixel, the
// convention of the bitmaps the forms were drawn with; a pixel with no alpha is transparent too.
QImage imagemTransparente(const QImage &glifo, int indice, QSize tamanho)
{
    const QImage fonte = glifo.convertToFormat(QImage::Format_ARGB32);
    // Read once from the whole strip, so the images in it share the first one's transparent
    // colour.
    const QRgb transparente = fonte.pixel(0, fonte.height() - 1);
    QImage imagem(tamanho, QImage::Format_ARGB32);
    for (int y = 0; y < tamanho.height(); ++y)
        for (int x = 0; x < tamanho.width(); ++x) {
            // Image number indice starts at column indice * width: the second of two 18-wide
            // images starts at column 18.
            const QRgb c = fonte.pixel(indice * tamanho.width() + x, y);
            imagem.setPixel(x, y, (qAlpha(c) == 0 || c == transparente) ? qRgba(0, 0, 0, 0) : c);
        }
    return imagem;
}

} // namespace

// Builds the image of a state on first use and keeps it until DefineGlifo drops it.
QImage PintorGlifo::ImagemDoEstado(TButtonState estado) const
{
    const QSize tamanho = TamanhoGlifo();
    // Empty without a bitmap, and also when the strip has fewer columns than images, as the width
    // then divides to 0.
    if (tamanho.isEmpty())
        return QImage();
    if (preparado_[estado])
        return estados_[estado];
    QImage imagem;
    if (estado == bsDown) {
        // The pressed image is the third of the strip; a shorter strip reuses the first.
        imagem = imagemTransparente(glifo_, numGlyphs_ >= 3 ? 2 : 0, tamanho);
    } else if (estado == bsDisabled && numGlyphs_ >= 2) {
        imagem = imagemTransparente(glifo_, 1, tamanho);
        // Pure white and middle grey in the disabled image stand for light and shadow, so they are
        // replaced by the program's own button colours; other colours stay.
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                const QRgb c = imagem.pixel(x, y);
                if (c == qRgb(255, 255, 255))
                    imagem.setPixel(x, y, cores::clBtnHighlight.rgb());
                else if (c == qRgb(128, 128, 128))
                    imagem.setPixel(x, y, cores::clBtnShadow.rgb());
            }
    } else if (estado == bsDisabled) {
        // Embossed from the up image's mask: a light print one pixel right and down under
        // a shadow print.
        const QImage mascara = imagemTransparente(glifo_, 0, tamanho);
        imagem = QImage(tamanho, QImage::Format_ARGB32);
        imagem.fill(qRgba(0, 0, 0, 0));
        // A pixel in the last column or row has no light print, which would fall outside the
        // image.
        for (int y = 0; y < tamanho.height(); ++y)
            for (int x = 0; x < tamanho.width(); ++x)
                if (qAlpha(mascara.pixel(x, y)) != 0 && x + 1 < tamanho.width() && y + 1 < tamanho.height())
                    imagem.setPixel(x + 1, y + 1, cores::clBtnHighlight.rgb());
        for (int y = 0; y < tamanho.height(); ++y)
            for (int x = 0; x < tamanho.width(); ++x)
                if (qAlpha(mascara.pixel(x, y)) != 0)
                    imagem.setPixel(x, y, cores::clBtnShadow.rgb());
    } else {
        imagem = imagemTransparente(glifo_, 0, tamanho);
    }
    estados_[estado] = imagem;
    preparado_[estado] = true;
    return imagem;
}

// Places glyph and caption in an area; -1 for margin or spacing means work it out. Area 100 x 30,
// glyph 18 x 18, text 40 x 13, glyph on the left, margin -1, spacing 4: the margin is (100 - 62 +
// 1) / 2 = 19, so the glyph goes to (19, 6) and the text to (41, 9).
DisposicaoGlifo PintorGlifo::Calcula(QSize area, QSize glifo, QSize texto, TButtonLayout layout, int margin, int spacing)
{
    const int W = area.width(), H = area.height();
    const int GW = glifo.width(), GH = glifo.height(), TW = texto.width(), TH = texto.height();
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    QPoint g, t;
    if (horizontal) {
        // The + 1 rounds an odd remainder up: 30 - 13 = 17 gives 9, not 8.
        g.setY((H - GH + 1) / 2);
        t.setY((H - TH + 1) / 2);
    } else {
        g.setX((W - GW + 1) / 2);
        t.setX((W - TW + 1) / 2);
    }
    // With just one of the two present there is no gap to keep. Spacing becomes 0, which also
    // replaces a -1, so the lone item is centred by the margin formula.
    const bool semTexto = TW == 0 && TH == 0;
    const bool semGlifo = GW == 0 && GH == 0;
    if (semTexto || semGlifo)
        spacing = 0;
    // Lengths along the layout's axis, so that the same formulas serve side-by-side and stacked
    // layouts.
    const int L = horizontal ? W : H;
    const int GL = horizontal ? GW : GH;
    const int TL = horizontal ? TW : TH;
    if (margin == -1 && spacing == -1) {
        // Three equal gaps: (100 - 18 - 40) / 3 = 14 before the glyph, between the two and after
        // the text.
        margin = spacing = (L - GL - TL) / 3;
    } else if (margin == -1) {
        margin = (L - (GL + spacing + TL) + 1) / 2;
    } else if (spacing == -1) {
        // With a fixed margin the text is centred in what remains: margin 10 gives (100 - 10 - 18
        // - 40) / 2 = 16 on both sides of it.
        spacing = (L - margin - GL - TL) / 2;
    }
    int pg, pt;
    if (layout == blGlyphLeft || layout == blGlyphTop) {
        pg = margin;
        pt = margin + GL + spacing;
    } else {
        // Mirrored, measured from the far edge: margin 19 and spacing 4 put the glyph at 100 - 19
        // - 18 = 63 and the text at 63 - 4 - 40 = 19.
        pg = L - margin - GL;
        pt = pg - spacing - TL;
    }
    if (horizontal) {
        g.setX(pg);
        t.setX(pt);
    } else {
        g.setY(pg);
        t.setY(pt);
    }
    return {g, QRect(t, QSize(TW, TH))};
}

QSize PintorGlifo::TamanhoTexto(const QFont &fonte, const QString &caption)
{
    // An exact 0 x 0 is what Calcula takes as no caption.
    if (caption.isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm(fonte);
    // The huge rectangle keeps the text from being limited by its box, and the mnemonic flag
    // measures it as it is drawn, without the & marker.
    const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
    return r.size();
}

// The caption is measured with the painter's current font, so the caller must set that font first,
// as PintaGlifoETexto does.
void PintorGlifo::Pinta(QPainter &p, const Retangulo &r, QPoint deslocamento, const QString &caption, TButtonLayout layout,
                        int margin, int spacing, TButtonState estado, bool transparent, const QColor &corFonte) const
{
    const QSize glifo = TamanhoGlifo();
    const QSize texto = TamanhoTexto(p.font(), caption);
    const DisposicaoGlifo d = Calcula(QSize(r.largura(), r.altura()), glifo, texto, layout, margin, spacing);
    const QPoint origem = QPoint(r.L, r.T) + deslocamento;
    if (!glifo.isEmpty()) {
        const QPoint onde = origem + d.glifo;
        // Backs the glyph's transparent pixels with the button face; without it they show whatever
        // is already painted there.
        if (!transparent)
            p.fillRect(QRect(onde, glifo), cores::clBtnFace);
        p.drawImage(onde, ImagemDoEstado(estado));
    }
    if (!caption.isEmpty()) {
        const QRect caixa = d.texto.translated(origem);
        p.save();
        // Disabled text is drawn in relief and doesn't use corFonte.
        if (estado == bsDisabled) {
            desenho::textoEmRelevo(p, caixa, caption);
        } else {
            p.setPen(corFonte);
            p.drawText(caixa, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
        }
        p.restore();
    }
}

// ---- the button ----

BotaoComGlifo::BotaoComGlifo(QWidget *parent) : QPushButton(parent)
{
    // The caption takes the font colour the form gives its texts.
    setForegroundRole(QPalette::WindowText);
    // Only the button marked Default answers Enter from elsewhere in its dialog; a focused
    // button answers it itself (keyPressEvent).
    setAutoDefault(false);
    // Every paint covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Qt calls slots in the order they were connected; connecting in the constructor puts this one
    // ahead of the handlers a form adds later.
    connect(this, &QAbstractButton::clicked, this, &BotaoComGlifo::aoClicar);
}

void BotaoComGlifo::SetGlyph(const QImage &glyph)
{
    if (glyph == glyph_)
        return;
    glyph_ = glyph;
    // The painter holds its own bitmap and prepared images, so it must be told whenever the glyph
    // or the count changes.
    pintor_.DefineGlifo(glyph_, numGlyphs_);
    repaint();
}

void BotaoComGlifo::SetNumGlyphs(int n)
{
    if (n < 1)
        n = 1;
    if (n == numGlyphs_)
        return;
    numGlyphs_ = n;
    pintor_.DefineGlifo(glyph_, numGlyphs_);
    repaint();
}

void BotaoComGlifo::SetKind(int kind)
{
    const auto k = static_cast<TBitBtnKind>(kind);
    if (k == kind_)
        return;
    kind_ = k;
    // A standard kind overwrites caption, result, default and cancel roles and glyph; bkCustom
    // leaves them as they were. Set own values after the kind, not before.
    if (k != bkCustom) {
        setDefault(k == bkOK || k == bkYes);
        SetCancel(k == bkCancel || k == bkNo);
        // This table and the results below are indexed by the kind, so their order must follow
        // TBitBtnKind.
        static const char *const captions[] = {"", "OK", "Cancelar", "Sim", "Não", "Fecha"};
        setText(QString::fromUtf8(captions[k]));
        static const int resultados[] = {mrNone, mrOk, mrCancel, mrYes, mrNo, mrNone};
        modalResult_ = resultados[k];
        // GlifoDoTipo returns a strip of two images, normal and disabled.
        numGlyphs_ = 2;
        glyph_ = GlifoDoTipo(k);
        pintor_.DefineGlifo(glyph_, numGlyphs_);
    }
    update();
}

void BotaoComGlifo::SetLayout(int layout)
{
    if (layout == layout_)
        return;
    layout_ = static_cast<TButtonLayout>(layout);
    repaint();
}

void BotaoComGlifo::SetMargin(int margin)
{
    // -1 is kept as a request for automatic placement by Calcula; lower values are ignored.
    if (margin == margin_ || margin < -1)
        return;
    margin_ = margin;
    repaint();
}

void BotaoComGlifo::SetSpacing(int spacing)
{
    if (spacing == spacing_ || spacing < -1)
        return;
    spacing_ = spacing;
    repaint();
}

void BotaoComGlifo::SetCancel(bool cancel)
{
    if (cancel == cancel_)
        return;
    cancel_ = cancel;
    atualizaAtalhoCancel();
}

// Brings the Escape shortcut in line with cancel_. The old one is released first, so the button
// holds at most one; an id of 0 means none.
void BotaoComGlifo::atualizaAtalhoCancel()
{
    if (atalhoCancel_ != 0) {
        releaseShortcut(atalhoCancel_);
        atalhoCancel_ = 0;
    }
    if (cancel_)
        atalhoCancel_ = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
}

void BotaoComGlifo::aoClicar()
{
    // The modal result goes to the dialog before the click's own handlers run, as on the
    // forms this was drawn for; a close-kind button closes its window.
    QWidget *janela = window();
    if (modalResult_ != mrNone) {
        if (auto *dialogo = qobject_cast<QDialog *>(janela)) {
            // OK and Cancel become Qt's own accepted and rejected codes; other results, such as
            // mrYes, reach done unchanged.
            const int r = modalResult_ == mrOk       ? QDialog::Accepted
                          : modalResult_ == mrCancel ? QDialog::Rejected
                                                     : modalResult_;
            dialogo->done(r);
        }
    } else if (kind_ == bkClose && janela) {
        janela->close();
    }
}

QImage BotaoComGlifo::GlifoDoTipo(TBitBtnKind kind)
{
    // Our own art, 18 x 18, olive as the transparent colour (bottom-left pixel); the second
    // image is the disabled one: grey ink with a white print one pixel right and down.
    const QColor fundo = cores::clOlive;
    QImage imagem(36, 18, QImage::Format_RGB32);
    imagem.fill(fundo);
    // Draws the figure at column dx. The translation adds to the painter's current one, which is
    // what lets the white print below be offset by a pixel.
    auto desenha = [&](QPainter &p, int dx, const QColor &tinta, const QColor &tinta2) {
        p.save();
        p.translate(dx, 0);
        p.setRenderHint(QPainter::Antialiasing, false);
        switch (kind) {
        case bkOK:
        case bkYes:
            p.setPen(QPen(tinta, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPolyline(QPolygon({QPoint(3, 9), QPoint(7, 13), QPoint(14, 4)}));
            break;
        case bkCancel:
            p.setPen(QPen(tinta, 3, Qt::SolidLine, Qt::SquareCap));
            p.drawLine(4, 4, 13, 13);
            p.drawLine(13, 4, 4, 13);
            break;
        case bkNo:
            p.setPen(QPen(tinta, 2));
            p.drawEllipse(QRect(3, 3, 11, 11));
            p.drawLine(5, 13, 13, 5);
            break;
        case bkClose:
            // A door ajar in its frame.
            p.setPen(QPen(tinta2, 1));
            p.drawRect(QRect(4, 1, 9, 15));
            p.fillRect(QRect(5, 2, 5, 14), tinta);
            p.fillRect(QRect(8, 8, 1, 2), tinta2);
            break;
        case bkCustom:
            break;
        }
        p.restore();
    };
    QPainter p(&imagem);
    const QColor tinta = kind == bkCancel || kind == bkNo ? cores::clRed : kind == bkClose ? cores::clMaroon : cores::clGreen;
    desenha(p, 0, tinta, cores::clBlack);
    QPainter *pp = &p;
    pp->save();
    pp->translate(1, 1);
    // The white print goes first, at column 18 + 1, so the grey figure drawn next covers it and
    // leaves a light rim at the right and bottom.
    desenha(p, 18, cores::clWhite, cores::clWhite);
    pp->restore();
    desenha(p, 18, cores::clGray, cores::clGray);
    p.end();
    return imagem;
}

QColor BotaoComGlifo::CorDoPai() const
{
    const QWidget *pai = parentWidget();
    // Without a parent the colour is invalid, and callers test isValid to choose another.
    return pai ? pai->palette().color(pai->backgroundRole()) : QColor();
}

PedidoDePintura BotaoComGlifo::PedidoAtual() const
{
    // Filled by position: pressed, focused, disabled.
    return {isDown(), hasFocus(), !isEnabled()};
}

// Renders any requested state into an image without changing the button. The image has no alpha,
// so it is filled with a background before Pinta draws on it.
QImage BotaoComGlifo::Desenha(const PedidoDePintura &pedido) const
{
    QImage imagem(size(), QImage::Format_RGB32);
    const QColor pai = CorDoPai();
    imagem.fill(pai.isValid() ? pai : palette().color(QPalette::Window));
    QPainter p(&imagem);
    p.setFont(font());
    Pinta(p, pedido);
    return imagem;
}

void BotaoComGlifo::PintaGlifoETexto(QPainter &p, const Retangulo &r, const PedidoDePintura &pedido, bool transparent) const
{
    // Disabled wins over pressed.
    const TButtonState estado = pedido.desabilitado ? bsDisabled : pedido.pressionado ? bsDown : bsUp;
    p.setFont(font());
    pintor_.Pinta(p, r, QPoint(0, 0), text(), layout_, margin_, spacing_, estado, transparent,
                  palette().color(foregroundRole()));
}

void BotaoComGlifo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The button is composed off screen and copied in one step, so its intermediate layers don't
    // reach the screen.
    p.drawImage(0, 0, Desenha(PedidoAtual()));
}

void BotaoComGlifo::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool BotaoComGlifo::event(QEvent *event)
{
    // The id check tells the Escape grab from other shortcuts, such as the caption's mnemonic,
    // which go on to QPushButton.
    if (event->type() == QEvent::Shortcut && atalhoCancel_ != 0
        && static_cast<QShortcutEvent *>(event)->shortcutId() == atalhoCancel_) {
        // A disabled or hidden button doesn't click, but the event still counts as handled.
        if (isEnabled() && isVisible())
            click();
        return true;
    }
    // A new parent can mean another window, so the window-wide shortcut is released and grabbed
    // again.
    if (event->type() == QEvent::ParentChange && cancel_)
        atualizaAtalhoCancel();
    return QPushButton::event(event);
}
