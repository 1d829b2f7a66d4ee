#include "common/ui/Tela.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tela {

namespace {

// The frame the window system adds around the window: known once the window was shown, none
// before (a window system that adds one keeps a window of the screen's size on it anyway).
QSize moldura(const QWidget *janela)
{
    return janela->frameGeometry().size() - janela->geometry().size();
}

// Moves a bar's buttons when the bar changes size.
class BotoesNaBarra : public QObject {
public:
    BotoesNaBarra(QWidget *barra, const QList<QWidget *> &botoes, int margemDireita, int menorEsquerda)
        : QObject(barra), margem_(margemDireita), menorEsquerda_(menorEsquerda)
    {
        for (QWidget *b : botoes) {
            botoes_ << QPointer<QWidget>(b);
            projetados_ << b->pos();
            direita_ = std::max(direita_, b->geometry().right() + 1);
        }
        // Placed on the bar's resizes: before its first layout it has no width of its own.
        barra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            dispoe();
        return false;
    }

private:
    void dispoe()
    {
        const auto *barra = static_cast<QWidget *>(parent());
        int desloca = std::max(0, direita_ + margem_ - barra->width());
        if (!projetados_.isEmpty())
            desloca = std::min(desloca, std::max(0, projetados_.first().x() - menorEsquerda_));
        for (qsizetype i = 0; i < botoes_.size(); ++i)
            if (botoes_[i])
                botoes_[i]->move(projetados_[i].x() - desloca, projetados_[i].y());
    }

    QList<QPointer<QWidget>> botoes_;
    QList<QPoint> projetados_;
    int direita_ = 0;
    int margem_;
    int menorEsquerda_;
};

} // namespace

void MantemBotoesNaBarra(QWidget *barra, const QList<QWidget *> &botoes, int margemDireita, int menorEsquerda)
{
    new BotoesNaBarra(barra, botoes, margemDireita, menorEsquerda);
}

QScreen *TelaDaJanela(const QWidget *janela)
{
    if (const QWidget *pai = janela->parentWidget())
        if (QScreen *t = pai->window()->screen())
            return t;
    if (QScreen *t = janela->screen())
        return t;
    return QGuiApplication::primaryScreen();
}

QRect AreaLivre(const QWidget *janela)
{
    QScreen *t = TelaDaJanela(janela);
    return t ? t->availableGeometry() : QRect();
}

void CabeNaTela(QWidget *janela)
{
    const QRect livre = AreaLivre(janela);
    if (livre.isEmpty())
        return;
    const QSize cabe = (livre.size() - moldura(janela)).expandedTo(janela->minimumSize());
    const QSize tamanho = janela->size().boundedTo(cabe);
    if (tamanho != janela->size())
        janela->resize(tamanho);
}

void CentraNaTela(QWidget *janela)
{
    CabeNaTela(janela);
    const QRect livre = AreaLivre(janela);
    if (livre.isEmpty())
        return;
    const QSize inteiro = janela->size() + moldura(janela);
    // A window larger than the screen even at its minimum keeps its top-left corner (and so
    // its title and menus) on the screen.
    const int x = std::max(livre.left(), livre.left() + (livre.width() - inteiro.width()) / 2);
    const int y = std::max(livre.top(), livre.top() + (livre.height() - inteiro.height()) / 2);
    janela->move(x, y);
}

} // namespace tela
