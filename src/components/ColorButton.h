#pragma once
// TColorButton: a push button with a chosen face colour, caption colour and face colour
// under the mouse, drawn by the control inside the classic raised frame.

#include "components/BotaoComGlifo.h"

#include <QColor>
#include <QPushButton>

class TColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE SetHoverColor)
public:
    explicit TColorButton(QWidget *parent = nullptr);

    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor &v);
    QColor ForeColor() const { return FForeColor; }
    void SetForeColor(const QColor &v);
    QColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(const QColor &v);
    // The button is its window's active default button.
    bool IsFocused() const { return isDefault(); }

    // The button as a paint request with these flags draws it.
    QImage Desenha(const PedidoDePintura &pedido) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Pinta(QPainter &p, const PedidoDePintura &pedido) const;

    QColor FBackBeforeHoverColor;
    QColor FBackColor;
    QColor FForeColor;
    QColor FHoverColor;
};
