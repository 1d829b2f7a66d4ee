// Participant cards: adding and removing queue entries, marking cards.

#include "board/UFilaEventos.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "common/ui/Dialogos.h"
#include "common/ui/Fontes.h"
#include "data/UDM.h"
#include "data/fila/InscricaoMembro.h"
#include "data/fila/RemocaoFila.h"
#include "components/FotoCartao.h"

#include <QScrollArea>

namespace {

// Marks the board busy while an entry is written and its card made or removed: a reload for
// another station's change waits, so it never builds the card the operation is about to make.
struct Ocupando {
    explicit Ocupando(int &contador) : n(contador) { ++n; }
    ~Ocupando() { --n; }
    int &n;
};

QLabel *etiqueta(QWidget *cartao, const QString &nome, int codigo, const QRect &lugar, const QString &texto)
{
    auto *l = new QLabel(texto, cartao);
    l->setObjectName(nome + QString::number(codigo));
    l->setProperty("Tag", codigo);
    l->setGeometry(lugar);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // One font object for every label: the labels share its data instead of each keeping a copy.
    static const QFont fonte = Fonte("Arial", 11);
    l->setFont(fonte);
    // The board's text is navy already; only a form of another colour needs its own palette.
    if (l->palette().color(QPalette::WindowText) != cores::clNavy) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, cores::clNavy);
        l->setPalette(p);
    }
    return l;
}

} // namespace

QWidget *TFrmFilaEventos::caixaDosCartoes(QWidget *form) const
{
    // The board's own box is known; another form's is looked up by name (a search through
    // the board's thousands of card widgets would cost more than the card itself).
    return (form == this ? sb : form->findChild<QScrollArea *>(QStringLiteral("sb")))->widget();
}

void TFrmFilaEventos::AlternaCorEquipe()
{
    CorEquipe = CorEquipe == Cor1 ? Cor2 : Cor1;
}

void TFrmFilaEventos::Inclui_Nome(bool VerificaNomes, int Cota, const QString &Nome, const QString &Equipe,
                                  const QString &Categoria, int Codigo, QWidget *Sender, int Dependente)
{
    const Ocupando ocupado(operacoes_);
    if (VerificaNomes) {
        const inscricaoMembro::InscricaoGravada inscricao =
            inscricaoMembro::Inclui(*DM, evento_selecionado, Cota, Nome, Equipe, Categoria, NomeFormularioFila, Dependente);
        const DesfechoFila &desfecho = inscricao.desfecho;
        if (desfecho.estado == DesfechoEscrita::Recusado) {
            dialogos::MostraMensagem(desfecho.recusa);
            return;
        }
        if (desfecho.estado == DesfechoEscrita::Conflito)
            dialogos::MostraMensagem(TDM::kMensagemConflito);
        if (!desfecho.gravado())
            return;
        Codigo = inscricao.codigo.value_or(Codigo);
    }
    // In the middle of a reload of the board the card would land among the half-built
    // ones: the reload reads the queue again and shows the new entry in its place.
    if (carregando_ && Sender == this) {
        recargaPendente_ = true;
        return;
    }
    // A dependant shows her own photo (stored as the member search reads it), her member's
    // when she has none, or where the queue cannot keep who she is (as its next read shows).
    std::optional<ImagemJpeg> f;
    if (Dependente > 0 && DM->ExisteDependenteFila)
        f = DM->BuscaIMG(Cota, 89, Dependente, false, true, true);
    if (!f)
        f = DM->BuscaIMG(Cota, 0, 0, false, true, true);
    QImage foto;
    if (f)
        foto = std::move(f->imagem);
    AcrescentaCartao(Cota, Nome, Equipe, Categoria, Codigo, foto, Sender);
}

void TFrmFilaEventos::AcrescentaCartao(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria, int Codigo,
                                       const MiniaturaCartao &foto, QWidget *Sender)
{
    Q_UNUSED(Cota);
    QWidget *conteudo = caixaDosCartoes(Sender);
    if (Sender == this && !guardados_.isEmpty()) {
        reutilizaCartao(guardados_.takeLast(), Nome, Equipe, Categoria, Codigo, foto);
        return;
    }
    auto *cartao = new PainelClicavel(conteudo);
    cartao->setObjectName(QStringLiteral("painel_familia_") + QString::number(Codigo));
    cartao->Tag = Codigo;
    cartao->setProperty("Tag", Codigo);
    cartao->setText(QStringLiteral("Informacao"));
    cartao->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PosicionaCartao(cartao, Sender);

    auto *imagem = new FotoCartao(cartao);
    imagem->setObjectName(QStringLiteral("imagem_") + QString::number(Codigo));
    imagem->setProperty("Tag", Codigo);
    imagem->setGeometry(4, 6, 150, 200);
    imagem->DefineMiniatura(foto);

    QLabel *primeira = etiqueta(cartao, QStringLiteral("etiqueta_"), Codigo, QRect(1, 213, 158, 34),
                                QString::number(Codigo) + QLatin1Char('-') + Nome);
    QLabel *segunda = etiqueta(cartao, QStringLiteral("etiquetaB_"), Codigo, QRect(1, 250, 158, 17),
                               Categoria + QStringLiteral(" / Partida: ") + Equipe);
    if (Sender == this)
        for (QLabel *clicavel : {static_cast<QLabel *>(imagem), primeira, segunda})
            clicavel->installEventFilter(this);
    // While a whole queue is laid out its box is hidden, and the cards appear with it.
    if (conteudo->isVisible())
        cartao->show();
}

// A card of the board put away by LimpaCartoes, given a new entry. Its widgets are kept
// in creation order: picture, first label, second label.
void TFrmFilaEventos::reutilizaCartao(PainelClicavel *cartao, const QString &Nome, const QString &Equipe, const QString &Categoria,
                                      int Codigo, const MiniaturaCartao &foto)
{
    const QString n = QString::number(Codigo);
    cartao->setObjectName(QStringLiteral("painel_familia_") + n);
    cartao->Tag = Codigo;
    cartao->setProperty("Tag", Codigo);
    PosicionaCartao(cartao, this);
    const QObjectList &partes = cartao->children();
    auto *imagem = static_cast<FotoCartao *>(partes.at(0));
    auto *primeira = static_cast<QLabel *>(partes.at(1));
    auto *segunda = static_cast<QLabel *>(partes.at(2));
    imagem->setObjectName(QStringLiteral("imagem_") + n);
    imagem->DefineMiniatura(foto);
    primeira->setObjectName(QStringLiteral("etiqueta_") + n);
    primeira->setText(n + QLatin1Char('-') + Nome);
    segunda->setObjectName(QStringLiteral("etiquetaB_") + n);
    segunda->setText(Categoria + QStringLiteral(" / Partida: ") + Equipe);
    for (QObject *parte : partes)
        parte->setProperty("Tag", Codigo);
    cartao->show();
}

void TFrmFilaEventos::PosicionaCartao(QWidget *cartao, QWidget *Sender)
{
    ++ordem;
    // The next place after the last one given (a removed card leaves its gap), in rows of
    // as many cards as the form holds.
    const int porLinha = CartoesNaLinha(Sender);
    if (Sender == this)
        porLinhaDisposto_ = porLinha;
    Linha = (ordem - 1) / porLinha;
    coluna = (ordem - 1) % porLinha;
    cartao->setGeometry(coluna * LarguraColuna, Linha * AlturaLinha + 10, 160, 268);
    auto *painel = static_cast<PainelClicavel *>(cartao);
    painel->Posicao = ordem - 1;
    painel->CorDaEquipe = CorEquipe;
    painel->DefineCor(CorEquipe);
    // The scroll box grows with its cards.
    QWidget *conteudo = caixaDosCartoes(Sender);
    const QSize necessario(porLinha * LarguraColuna, (Linha + 1) * AlturaLinha + 10);
    conteudo->resize(conteudo->size().expandedTo(necessario));
}

void TFrmFilaEventos::Remove_Nome(int Codigo)
{
    const Ocupando ocupado(operacoes_);
    if (RemoveSeAindaEspera(Codigo) == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
}

bool TFrmFilaEventos::RemoveNomes(const QList<int> &Codigos)
{
    const Ocupando ocupado(operacoes_);
    const remocaoFila::RemocaoDeTodas remocao = remocaoFila::RemoveTodas(*DM, evento_selecionado, Codigos, NomeFormularioFila);
    if (remocao.desfecho.estado == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
    if (!remocao.desfecho.gravado())
        return false;
    if (!remocao.foraDaFila.isEmpty()) {
        QStringList codigos;
        for (const int codigo : remocao.foraDaFila)
            codigos << QString::number(codigo);
        dialogos::MostraMensagem(remocaoFila::TextoForaDaFila(codigos));
    }
    return true;
}

DesfechoEscrita TFrmFilaEventos::RemoveSeAindaEspera(int Codigo)
{
    return remocaoFila::RemoveSeAindaEspera(*DM, evento_selecionado, Codigo, NomeFormularioFila).estado;
}

// Building and freeing hundreds of widgets is most of what a reload would cost: a card put
// away keeps its widgets for the next load, without its entry's names and picture.
void TFrmFilaEventos::guardaCartao(PainelClicavel *cartao)
{
    cartao->hide();
    cartao->setObjectName(QString());
    cartao->Tag = 0;
    for (QObject *parte : cartao->children())
        parte->setObjectName(QString());
    static_cast<FotoCartao *>(cartao->children().at(0))->DefineFoto(QImage());
}

void TFrmFilaEventos::LimpaCartoes(bool recarrega, QWidget *form)
{
    // Asked for while the board is being reloaded: the running reload starts over instead.
    if (carregando_ && form == this) {
        recargaPendente_ = true;
        return;
    }
    // The board's full reload keeps the cards on screen and gives them the queue as read
    // now, every picture read again and the marks cleared.
    if (recarrega && form == this) {
        carregaFila(true);
        return;
    }
    ordem = 0;
    Linha = 0;
    coluna = -1;
    CorEquipe = Cor1;
    // Cards live in the form's "sb" box; without one, anywhere in the form.
    auto *area = form == this ? sb : form->findChild<QScrollArea *>(QStringLiteral("sb"));
    QList<QWidget *> cartoes;
    const QList<QWidget *> candidatos = area ? area->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)
                                             : form->findChildren<QWidget *>();
    for (QWidget *w : candidatos)
        if (w->objectName().contains(QLatin1String("painel_familia")))
            cartoes.prepend(w);
    // Freed out of sight: a visible box would be asked to repaint for every card. What is
    // restored is the box's own state: a form not shown yet (the registration dialog when
    // the board clears it) must not be left with a hidden box.
    const bool visivel = area && !area->widget()->isHidden();
    if (area)
        area->widget()->hide();
    if (form == this) {
        for (QWidget *w : cartoes) {
            guardados_.append(static_cast<PainelClicavel *>(w));
            guardaCartao(static_cast<PainelClicavel *>(w));
        }
    } else {
        qDeleteAll(cartoes);
    }
    if (area) {
        area->widget()->resize(CartoesNaLinha(form) * LarguraColuna, 0);
        area->widget()->setVisible(visivel);
    }
    if (recarrega)
        CarregaFila();
}

namespace {

// An unmarked card shows its team's colour again, so the teams stay told apart.
QColor corDesmarcado(const PainelClicavel &cartao)
{
    return cartao.CorDaEquipe.isValid() ? cartao.CorDaEquipe : cores::clBtnFace;
}

} // namespace

void TFrmFilaEventos::MarcaCartao(QObject *Sender)
{
    auto *cartao = findChild<PainelClicavel *>(QStringLiteral("painel_familia_") + Sender->property("Tag").toString());
    if (!cartao)
        return;
    cartao->DefineCor(cartao->Cor() == cores::clYellow ? corDesmarcado(*cartao) : cores::clYellow);
    cartao->repaint();
}

void TFrmFilaEventos::Button1Click()
{
    for (PainelClicavel *cartao : findChildren<PainelClicavel *>())
        if (cartao->objectName().contains(QLatin1String("painel_familia_")))
            cartao->DefineCor(cores::clYellow);
}

void TFrmFilaEventos::Button2Click()
{
    for (PainelClicavel *cartao : findChildren<PainelClicavel *>())
        if (cartao->objectName().contains(QLatin1String("painel_familia_")))
            cartao->DefineCor(corDesmarcado(*cartao));
}

void TFrmFilaEventos::RemoveInscricoesSelecionadas()
{
    QHash<int, PainelClicavel *> marcados;
    QList<int> codigos;
    QList<PainelClicavel *> cartoes = findChildren<PainelClicavel *>();
    for (auto it = cartoes.rbegin(); it != cartoes.rend(); ++it) {
        PainelClicavel *cartao = *it;
        if (!cartao->objectName().contains(QLatin1String("painel_familia_")) || cartao->Cor() != cores::clYellow)
            continue;
        marcados.insert(cartao->Tag, cartao);
        codigos << cartao->Tag;
    }
    QStringList foraDaFila;
    const remocaoFila::RemocaoUmaAUma remocao =
        remocaoFila::RemoveCadaUma(*DM, evento_selecionado, codigos, NomeFormularioFila, [&](int codigo, DesfechoEscrita desfecho) {
            PainelClicavel *cartao = marcados.take(codigo);
            if (desfecho == DesfechoEscrita::Recusado) {
                // Served or removed at another station: the card goes, its entry stays as it is.
                const auto *etiqueta = cartao->findChild<QLabel *>(QStringLiteral("etiqueta_") + QString::number(codigo));
                foraDaFila << (etiqueta ? etiqueta->text() : QString::number(codigo));
            } else if (desfecho != DesfechoEscrita::Gravado) {
                // Still waiting: the card stays, marked, for the operator to try again.
                return;
            }
            delete cartao;
        });
    if (!foraDaFila.isEmpty())
        dialogos::MostraMensagem(remocaoFila::TextoForaDaFila(foraDaFila));
    if (remocao.conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
}
