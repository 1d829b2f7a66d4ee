// The board on screens of any size: what follows the board's width and height, and fitting
// the board into a screen smaller than its designed size.

#include "board/UFilaEventos.h"

#include "common/ui/Tela.h"
#include "components/BitBtnPlus.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace {

// Calls `ao` when the watched widget changes size.
class VigiaTamanho : public QObject {
public:
    VigiaTamanho(QWidget *vigiado, std::function<void()> ao) : QObject(vigiado), ao_(std::move(ao))
    {
        vigiado->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent())
            ao_();
        return false;
    }

private:
    std::function<void()> ao_;
};

// The designed width of the board's client area and the places of its bottom bar's buttons.
constexpr int kLarguraProjetada = 1065;
constexpr int kDireitaFecha = 1050;
constexpr int kLarguraBotao = 170;
constexpr int kEntreBotoes = 10;
// Past "Marca todos": the OK button never goes over it.
constexpr int kMenorEsquerdaOk = 344;
// A location panel is never narrower than its caption's longest word needs, nor than this.
constexpr int kMenorLarguraLocal = 90;

bool ehLocal(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("Painel_Evento_"));
}

} // namespace

void TFrmFilaEventos::acompanhaTamanho()
{
    // Small enough for a 1024 x 600 screen; the bottom bar's buttons still side by side.
    setMinimumSize(kMenorEsquerdaOk + 2 * kLarguraBotao + kEntreBotoes + kLarguraProjetada - kDireitaFecha + 2 * 4, 480);
    new VigiaTamanho(rolagemLocais, [this] { DistribuiLocais(); });
    new VigiaTamanho(GroupBox1, [this] { DistribuiColunasQuadras(); });
    new VigiaTamanho(sb, [this] { RedistribuiCartoes(); });
    // Narrower than designed, OK and "Fecha" move left to stay inside the bar.
    tela::MantemBotoesNaBarra(Panel9, {BitBtnPlus1, BitBtnPlus2}, kLarguraProjetada - kDireitaFecha, kMenorEsquerdaOk);
}

void TFrmFilaEventos::AjustaATela()
{
    tela::CabeNaTela(this);
    const QRect livre = tela::AreaLivre(this);
    if (livre.isEmpty() || livre.contains(frameGeometry()))
        return;
    // Wholly on the screen, its top-left corner (title and menus) first.
    const QSize inteiro = frameGeometry().size();
    move(std::max(livre.left(), std::min(x(), livre.right() + 1 - inteiro.width())),
         std::max(livre.top(), std::min(y(), livre.bottom() + 1 - inteiro.height())));
}

void TFrmFilaEventos::DistribuiLocais()
{
    QList<PainelClicavel *> locais;
    for (PainelClicavel *p : Panel1->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        if (ehLocal(p))
            locais << p;
    // Before the board is first laid out its bar has no width yet: the board's stands for it.
    const int visivel = rolagemLocais->isVisible() ? rolagemLocais->width() : width();
    int menor = kMenorLarguraLocal;
    for (const PainelClicavel *p : locais) {
        const QFontMetrics medida(p->font());
        for (const QString &palavra : p->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            menor = std::max(menor, medida.horizontalAdvance(palavra) + 2 * p->frameWidth() + 8);
    }
    const int quantidade = static_cast<int>(locais.size());
    const int larguraBarra = std::max(visivel, Panel2->width() + quantidade * menor);
    Panel1->resize(larguraBarra, Panel1->height());
    // A sideways scroll bar goes below the panels, not over them.
    const bool rola = larguraBarra > visivel;
    rolagemLocais->setFixedHeight(Panel1->height() + (rola ? rolagemLocais->horizontalScrollBar()->sizeHint().height() : 0));
    if (quantidade == 0)
        return;
    const int largura = (larguraBarra - Panel2->width()) / quantidade;
    for (int i = 0; i < quantidade; ++i)
        locais[i]->setGeometry(Panel2->width() + largura * i, 2, largura, Panel1->height() - 4);
}

void TFrmFilaEventos::DistribuiColunasQuadras()
{
    // The grid fills its frame (its own width is not laid out while it is hidden).
    const int larguraGrade = GroupBox1->contentsRect().width() - 4;
    const int colunas = std::max(1, sg1->columnCount());
    const int largura = std::max(1, (larguraGrade - 30) / colunas);
    sg1->horizontalHeader()->setDefaultSectionSize(largura);
    for (int c = 0; c < colunas; ++c)
        sg1->setColumnWidth(c, largura);
}

int TFrmFilaEventos::CartoesNaLinha(QWidget *form) const
{
    if (form != this)
        return CartoesPorLinha;
    // The vertical scroll bar is counted always: cards that made it appear would otherwise
    // no longer fit their row, and the reflow would hide it again.
    const int externa = sb->isVisible() ? sb->width() : width();
    const int util = externa - 2 * sb->frameWidth() - sb->verticalScrollBar()->sizeHint().width();
    return std::max(1, util / LarguraColuna);
}

void TFrmFilaEventos::RedistribuiCartoes()
{
    const int porLinha = CartoesNaLinha(this);
    if (porLinha == porLinhaDisposto_)
        return;
    porLinhaDisposto_ = porLinha;
    // The cards already made move to the places of their positions: the same order and the
    // same gaps, no read of the database.
    // The counters are left alone: the next card's place follows from `ordem`, and while the
    // registration dialog is open they count its cards, not the board's.
    QWidget *conteudo = sb->widget();
    int linhas = 0;
    for (PainelClicavel *cartao : conteudo->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        if (cartao->Posicao >= 0 && cartao->objectName().startsWith(QLatin1String("painel_familia_"))) {
            cartao->move(cartao->Posicao % porLinha * LarguraColuna, cartao->Posicao / porLinha * AlturaLinha + 10);
            linhas = std::max(linhas, cartao->Posicao / porLinha + 1);
        }
    conteudo->resize(porLinha * LarguraColuna, linhas > 0 ? linhas * AlturaLinha + 10 : 0);
}

