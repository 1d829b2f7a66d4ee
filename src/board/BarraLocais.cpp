// The location bar, choosing and closing a location, the queue and the court grid.

#include "board/UFilaEventos.h"

#include "common/ui/Cores.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "data/VigiaResposta.h"
#include "data/LeitorFila.h"
#include "data/fila/LocaisFila.h"

#include <QCoreApplication>

#include <QHeaderView>
#include <QScrollArea>
#include <QLayout>
#include <QGroupBox>
#include <QTableWidget>

bool TFrmFilaEventos::MontaBarraDeLocais()
{
    const locaisFila::LocaisAtivos ativos = locaisFila::Le(*DM);
    if (ativos.quantidade <= 0)
        return false;
    // Panel1 spans the client area; it may not be laid out yet when the board is created.
    const int largura = (width() - Panel2->width()) / ativos.quantidade;
    for (int i = 0; i < ativos.locais.size(); ++i) {
        auto *painel = new PainelClicavel(Panel1);
        painel->setObjectName(QStringLiteral("Painel_Evento_") + QString::number(i + 1));
        painel->setGeometry(Panel2->width() + largura * i, 2, largura, Panel1->height() - 4);
        painel->setText(ativos.locais[i].descricao);
        painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        painel->DefineCor(cores::clBtnFace);
        painel->Tag = ativos.locais[i].codigo;
        painel->setCursor(Qt::PointingHandCursor);
        connect(painel, &PainelClicavel::clicado, this, [this, painel] { SelecionaLocal(painel); });
        painel->show();
    }
    return true;
}

void TFrmFilaEventos::SelecionaLocal(PainelClicavel *painel)
{
    // Leaving the old location's events, listening for the new one's and reading its queue
    // wait for the server within one answer limit.
    VigiaResposta::Operacao limite;
    DesmarcaLocais();
    painel->DefineCor(cores::clYellow);
    evento_selecionado = painel->Tag;
    acompanhaLocal();
    LimpaCartoes(true, this);
}

void TFrmFilaEventos::DesmarcaLocais()
{
    for (PainelClicavel *painel : findChildren<PainelClicavel *>())
        if (painel->objectName().left(14) == QLatin1String("Painel_Evento_"))
            painel->DefineCor(cores::clBtnFace);
}

void TFrmFilaEventos::Panel2Click()
{
    VigiaResposta::Operacao limite;
    LimpaCartoes(false, this);
    DesmarcaLocais();
    evento_selecionado = -1;
    acompanhaLocal();
    sg1->hide();
    TimerTempoQuadras->stop();
    quadrasMostradas_.clear();
}

std::optional<FilaDoLocal> TFrmFilaEventos::LeFilaSemReentrar()
{
    // A reload asked for while one is under way (a timer or click run from the message pump
    // below) is not started inside it: the running load reads the queue again instead.
    if (carregando_) {
        recargaPendente_ = true;
        return std::nullopt;
    }
    FilaDoLocal fila;
    do {
        recargaPendente_ = false;
        fila = leitorFila::Le(*DM, evento_selecionado);
        // Pending messages run once before the photos are fetched, as they do before any
        // photo fetch, so the window stays responsive.
        carregando_ = true;
        QCoreApplication::processEvents();
        carregando_ = false;
    } while (recargaPendente_);
    return fila;
}

void TFrmFilaEventos::CarregaFila()
{
    if (const std::optional<FilaDoLocal> fila = LeFilaSemReentrar())
        MostraFila(*fila);
}

void TFrmFilaEventos::MostraFila(const FilaDoLocal &fila)
{
    // Cards still on the board (after an operation on the queue, not after LimpaCartoes)
    // are moved and recoloured; only the new ones are built, with their thumbnails.
    QHash<int, PainelClicavel *> existentes;
    for (PainelClicavel *cartao : sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        if (cartao->objectName().startsWith(QLatin1String("painel_familia_")))
            existentes.insert(cartao->Tag, cartao);
    QList<PessoaDaFoto> novas;
    for (const EntradaDaFila &e : fila.entradas)
        if (!existentes.contains(e.codigo))
            novas.append(PessoaDaEntrada(e));
    const QHash<PessoaDaFoto, MiniaturaCartao> miniaturas = leitorFila::LeMiniaturas(*DM, novas, QSize(150, 200));

    ordem = 0;
    Linha = 0;
    coluna = -1;
    CorEquipe = Cor1;
    QWidget *conteudo = sb->widget();
    // The cards are laid out in a hidden box and drawn once, when all of them are in place.
    const bool visivel = conteudo->isVisible();
    conteudo->hide();
    conteudo->resize(CartoesPorLinha * LarguraColuna, 0);
    for (const EntradaDaFila &e : fila.entradas) {
        if (e.iniciaEquipe)
            AlternaCorEquipe();
        if (PainelClicavel *cartao = existentes.take(e.codigo)) {
            // A reload for another station's change leaves the operator's marks in place.
            const bool marcado = mantemMarcas_ && cartao->Cor() == cores::clYellow;
            PosicionaCartao(cartao, this);
            if (marcado)
                cartao->DefineCor(cores::clYellow);
            const QString n = QString::number(e.codigo);
            if (auto *l = cartao->findChild<QLabel *>(QStringLiteral("etiqueta_") + n))
                l->setText(n + QLatin1Char('-') + e.nome);
            if (auto *l = cartao->findChild<QLabel *>(QStringLiteral("etiquetaB_") + n))
                l->setText(e.categoria + QStringLiteral(" / Partida: ") + e.equipe);
        } else {
            AcrescentaCartao(e.matricula, e.nome, e.equipe, e.categoria, e.codigo, miniaturas.value(PessoaDaEntrada(e)), this);
        }
    }
    qDeleteAll(existentes);
    conteudo->setVisible(visivel);
    MostraQuadras(fila);
}

void TFrmFilaEventos::CarregaQuadras()
{
    FilaDoLocal fila;
    ReservaConsulta quni(DM->quni);
    leitorFila::LeQuadras(*DM, *quni, evento_selecionado, fila);
    MostraQuadras(fila);
}

void TFrmFilaEventos::MostraQuadras(const FilaDoLocal &fila)
{
    const int colunas = std::max(1, fila.quantidadeQuadras);
    // The grid fills its frame (its own width is not laid out while it is hidden).
    const int larguraGrade = GroupBox1->contentsRect().width() - 4;
    sg1->clearContents();
    sg1->setColumnCount(colunas);
    sg1->setRowCount(2);
    sg1->horizontalHeader()->setDefaultSectionSize((larguraGrade - 30) / colunas);
    for (int c = 0; c < colunas; ++c)
        sg1->setColumnWidth(c, (larguraGrade - 30) / colunas);
    quadrasMostradas_ = fila.quadras.mid(0, colunas);
    for (int c = 0; c < quadrasMostradas_.size(); ++c)
        sg1->setItem(0, c, new QTableWidgetItem(quadrasMostradas_[c].descricao));
    AtualizaTemposQuadras();
    sg1->show();
    if (!TimerTempoQuadras->isActive())
        TimerTempoQuadras->start();
}
