#pragma once
// The bitmap button both owner-drawn buttons derive from: glyph images and caption laid out
// with Layout, Margin and Spacing, the button kinds, modal results, default and cancel
// buttons. The painting itself is left to the derived buttons.

#include "components/Desenho.h"

#include <QImage>
#include <QPushButton>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkYes, bkNo, bkClose };

// Modal results a button hands its dialog.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// What a paint request says about the button.
struct PedidoDePintura {
    bool pressionado = false;
    bool focado = false;
    bool desabilitado = false;
};

// Places of the glyph and the caption inside the button's rectangle, relative to its
// top-left corner.
struct DisposicaoGlifo {
    QPoint glifo;
    QRect texto;
};

// The glyph-and-caption painter: keeps the glyph it was last given and its state images.
class PintorGlifo {
public:
    void DefineGlifo(const QImage &glifo, int numGlyphs);
    QSize TamanhoGlifo() const;
    // The image of a state, its transparent pixels with alpha 0.
    QImage ImagemDoEstado(TButtonState estado) const;

    static DisposicaoGlifo Calcula(QSize area, QSize glifo, QSize texto, TButtonLayout layout, int margin, int spacing);
    static QSize TamanhoTexto(const QFont &fonte, const QString &caption);

    void Pinta(QPainter &p, const Retangulo &r, QPoint deslocamento, const QString &caption, TButtonLayout layout,
               int margin, int spacing, TButtonState estado, bool transparent, const QColor &corFonte) const;

private:
    QImage glifo_;
    int numGlyphs_ = 1;
    mutable QImage estados_[3];
    mutable bool preparado_[3] = {false, false, false};
};

class BotaoComGlifo : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QImage Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(int Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
public:
    explicit BotaoComGlifo(QWidget *parent = nullptr);

    QImage Glyph() const { return glyph_; }
    void SetGlyph(const QImage &glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    TBitBtnKind Kind() const { return kind_; }
    // A kind other than bkCustom sets the caption, glyph, modal result and the default and
    // cancel roles.
    void SetKind(int kind);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(int layout);
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int resultado) { modalResult_ = resultado; }
    bool Cancel() const { return cancel_; }
    // The cancel button of its window: Escape clicks it.
    void SetCancel(bool cancel);

    // The kinds' glyphs: two images side by side, the second for the disabled state.
    static QImage GlifoDoTipo(TBitBtnKind kind);

    // The button as a paint request with these flags draws it.
    QImage Desenha(const PedidoDePintura &pedido) const;
    // The flags of a paint request now.
    PedidoDePintura PedidoAtual() const;

protected:
    virtual void Pinta(QPainter &p, const PedidoDePintura &pedido) const = 0;
    // Glyph and caption in `r`, the last step of every paint.
    void PintaGlifoETexto(QPainter &p, const Retangulo &r, const PedidoDePintura &pedido, bool transparent) const;
    // The colour of the parent's background, invalid without a parent.
    QColor CorDoPai() const;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void aoClicar();
    void atualizaAtalhoCancel();

    QImage glyph_;
    int numGlyphs_ = 1;
    TBitBtnKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    int modalResult_ = mrNone;
    bool cancel_ = false;
    int atalhoCancel_ = 0;
    QWidget *janelaDoAtalho_ = nullptr;
    PintorGlifo pintor_;
};
