// Participant cards: adding and removing queue entries, marking cards.

#include "queue/UFilaEventos.h"

#include "common/ui/Cores.h"
#include "common/ui/Dialogos.h"
#include "common/ui/Fontes.h"
#include "common/LiteraisSql.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

#include <QScrollArea>

namespace {

// Makes a text label owned by the card. The Tag property holds the card's code, which lets
// MarcaCartao find the card from the label that was clicked.
QLabel *etiqueta(QWidget *cartao, const QString &nome, int codigo, const QRect &lugar, const QString &texto)
{
    auto *l = new QLabel(texto, cartao);
    l->setObjectName(nome + QString::number(codigo));
    l->setProperty("Tag", codigo);
    l->setGeometry(lugar);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(Fonte("Arial", 11));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cores::clNavy);
    l->setPalette(p);
    return l;
}

} // namespace

// Affects only cards placed afterwards, since PosicionaCartao reads CorEquipe at the moment it
// places one.
void TFrmFilaEventos::AlternaCorEquipe()
{
    CorEquipe = CorEquipe == Cor1 ? Cor2 : Cor1;
}

// With VerificaNomes on, this registers a new entry: it refuses a duplicate, inserts the row and
// takes the code the database returns. With it off, the row already exists and only the card is
// drawn, using the Codigo passed in.
void TFrmFilaEventos::Inclui_Nome(bool VerificaNomes, int Cota, const QString &Nome, const QString &Equipe,
                                  const QString &Categoria, int Codigo, QWidget *Sender)
{
    if (VerificaNomes) {
        bool jaNaLista = false;
        {
            // The inner block ends the life of this object before the message box opens or the
            // insert runs.
            ReservaConsulta quni(DM->quni);
            quni->Close();
            // Only unpaid entries count as duplicates, so the same Cota can be entered again once
            // its earlier entry no longer has PAGO = 'F'.
            quni->setCommandtext(QStringLiteral("select first 1 nome from cadastrados where evento = ") + QString::number(evento_selecionado) +
                                 QStringLiteral(" and PAGO = 'F'") + QStringLiteral(" and matricula = ") + QString::number(Cota));
            quni->Open();
            jaNaLista = !quni->IsEmpty();
            quni->Close();
        }
        if (jaNaLista) {
            dialogos::MostraMensagem(QStringLiteral("O cadastro de ") + Nome + QStringLiteral("já encontra-se na lista deste evento."));
            return;
        }
        DM->IniciaTransacao(9);
        DM->SQL.setCommandtext(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome,  Data, sorteio, Equipe, Categoria) values (") +
                               QString::number(evento_selecionado) + QLatin1Char(',') + QString::number(Cota) + QLatin1Char(',') +
                               SqlAspas(Nome) + QStringLiteral(", current_date, 0,") + SqlAspas(Equipe) + QLatin1Char(',') +
                               SqlAspas(Categoria) + QStringLiteral(") ") + QStringLiteral(" returning codigo "));
        DM->ExecutaSqlCommit(true, true, NomeFormularioFila, 0);
        // The card must carry the code of the new row, because Remove_Nome deletes by it. If no
        // row came back, the caller's value stays.
        Codigo = DM->SQL.Active() && !DM->SQL.IsEmpty() ? DM->SQL.Fields(0).AsInteger() : Codigo;
    }
    // In the middle of a reload of the board the card would land among the half-built
    // ones: the reload reads the queue again and shows the new entry in its place.
    if (carregando_ && Sender == this) {
        // This applies to the form's own board only; a card meant for another Sender is drawn at
        // once.
        recargaPendente_ = true;
        return;
    }
    // Stays null when no picture is found, which leaves the picture label blank.
    QImage foto;
    if (std::optional<ImagemJpeg> f = DM->BuscaIMG(Cota, 0, 0, false, true, true))
        foto = std::move(f->imagem);
    AcrescentaCartao(Cota, Nome, Equipe, Categoria, Codigo, foto, Sender);
}

// Sender must contain a scroll area named "sb" that already has a content widget; both are used
// without a check. The card becomes a child of that widget, and its name prefix is how the other
// methods recognise it.
void TFrmFilaEventos::AcrescentaCartao(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria, int Codigo,
                                       const QImage &foto, QWidget *Sender)
{
    Q_UNUSED(Cota);
    auto *area = Sender->findChild<QScrollArea *>(QStringLiteral("sb"));
    QWidget *conteudo = area->widget();
    auto *cartao = new PainelClicavel(conteudo);
    cartao->setObjectName(QStringLiteral("painel_familia_") + QString::number(Codigo));
    // The code is kept twice: the member is read when selected entries are removed, the Qt
    // property when MarcaCartao receives a plain QObject.
    cartao->Tag = Codigo;
    cartao->setProperty("Tag", Codigo);
    cartao->setText(QStringLiteral("Informacao"));
    cartao->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PosicionaCartao(cartao, Sender);

    auto *imagem = new QLabel(cartao);
    imagem->setObjectName(QStringLiteral("imagem_") + QString::number(Codigo));
    imagem->setProperty("Tag", Codigo);
    imagem->setGeometry(4, 6, 150, 200);
    // The photo is stretched to the 150 by 200 box whatever its proportions.
    imagem->setScaledContents(true);
    if (!foto.isNull())
        imagem->setPixmap(QPixmap::fromImage(foto));

    // The parts stack inside a card 268 high: the photo ends at 206, this label runs from 213 to
    // 247 and the next from 250 to 267.
    QLabel *primeira = etiqueta(cartao, QStringLiteral("etiqueta_"), Codigo, QRect(1, 213, 158, 34),
                                QString::number(Codigo) + QLatin1Char('-') + Nome);
    QLabel *segunda = etiqueta(cartao, QStringLiteral("etiquetaB_"), Codigo, QRect(1, 250, 158, 17),
                               Categoria + QStringLiteral(" / Partida: ") + Equipe);
    // The labels cover much of the card, so their events are passed to this form's event filter.
    // Cards on another form get no filter.
    if (Sender == this)
        for (QLabel *clicavel : {imagem, primeira, segunda})
            clicavel->installEventFilter(this);
    cartao->show();
}

// Moves to the next slot before placing the card. If CartoesPorLinha were 4, the fifth card would
// raise coluna from 3 to 4, which exceeds 3, so Linha goes up by one and coluna returns to 0.
void TFrmFilaEventos::PosicionaCartao(QWidget *cartao, QWidget *Sender)
{
    ++ordem;
    if (++coluna > CartoesPorLinha - 1) {
        ++Linha;
        coluna = 0;
    }
    cartao->setGeometry(coluna * LarguraColuna, Linha * AlturaLinha + 10, 160, 268);
    static_cast<PainelClicavel *>(cartao)->DefineCor(CorEquipe);
    // The scroll box grows with its cards.
    QWidget *conteudo = Sender->findChild<QScrollArea *>(QStringLiteral("sb"))->widget();
    const QSize necessario(CartoesPorLinha * LarguraColuna, (Linha + 1) * AlturaLinha + 10);
    // expandedTo never shrinks the content, so only LimpaCartoes brings its height back down.
    conteudo->resize(conteudo->size().expandedTo(necessario));
}

// Deletes the database row only; the card on screen is left for the caller to remove.
void TFrmFilaEventos::Remove_Nome(int Codigo)
{
    DM->IniciaTransacao(9);
    DM->SQL.setCommandtext(QStringLiteral("delete from cadastrados  where evento = ") + QString::number(evento_selecionado) +
                           QStringLiteral(" and ") + QStringLiteral(" codigo = ") + QString::number(Codigo));
    DM->ExecutaSqlCommit(true, true, NomeFormularioFila, 0);
}

// Resets the layout counters and team colour, destroys the cards on the given form and, if asked,
// loads the queue again. The counters belong to this object whichever form is cleared.
void TFrmFilaEventos::LimpaCartoes(bool recarrega, QWidget *form)
{
    // Asked for while the board is being reloaded: the running reload starts over instead.
    if (carregando_ && form == this) {
        recargaPendente_ = true;
        return;
    }
    ordem = 0;
    Linha = 0;
    // PosicionaCartao increments before placing, so -1 puts the first card in column 0.
    coluna = -1;
    CorEquipe = Cor1;
    QList<QWidget *> cartoes;
    // The labels inside a card have other name prefixes and are not collected. They are destroyed
    // with their card, so listing them as well would delete them twice.
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->objectName().contains(QLatin1String("painel_familia")))
            cartoes.prepend(w);
    qDeleteAll(cartoes);
    // Without dropping the height to 0, the area would keep the length of the previous, perhaps
    // longer, queue.
    if (auto *area = form->findChild<QScrollArea *>(QStringLiteral("sb")))
        area->widget()->resize(CartoesPorLinha * LarguraColuna, 0);
    if (recarrega)
        CarregaFila();
}

// Toggles the selection of the card that owns the clicked widget. Yellow is the selected state
// itself, as no separate flag is kept; unmarking gives the neutral colour, not the team's.
void TFrmFilaEventos::MarcaCartao(QObject *Sender)
{
    auto *cartao = findChild<PainelClicavel *>(QStringLiteral("painel_familia_") + Sender->property("Tag").toString());
    if (!cartao)
        return;
    cartao->DefineCor(cartao->Cor() == cores::clYellow ? cores::clBtnFace : cores::clYellow);
    cartao->repaint();
}

// Selects every card by painting it yellow, the colour RemoveInscricoesSelecionadas looks for.
void TFrmFilaEventos::Button1Click()
{
    for (PainelClicavel *cartao : findChildren<PainelClicavel *>())
        if (cartao->objectName().contains(QLatin1String("painel_familia_")))
            cartao->DefineCor(cores::clYellow);
}

// Clears the selection of all cards; the name test keeps the location panels as they are.
void TFrmFilaEventos::Button2Click()
{
    for (PainelClicavel *cartao : findChildren<PainelClicavel *>())
        if (cartao->objectName().contains(QLatin1String("painel_familia_")))
            cartao->DefineCor(cores::clBtnFace);
}

// Deletes the row and then the card for each selected entry. The remaining cards keep their
// places, since nothing is laid out again here.
void TFrmFilaEventos::RemoveInscricoesSelecionadas()
{
    // findChildren returns a separate list, so deleting cards during the loop does not disturb the
    // iteration.
    QList<PainelClicavel *> cartoes = findChildren<PainelClicavel *>();
    for (auto it = cartoes.rbegin(); it != cartoes.rend(); ++it) {
        PainelClicavel *cartao = *it;
        // The chosen location's panel is yellow too, so the name must be tested along with the
        // colour.
        if (!cartao->objectName().contains(QLatin1String("painel_familia_")) || cartao->Cor() != cores::clYellow)
            continue;
        Remove_Nome(cartao->Tag);
        delete cartao;
    }
}
