// The location bar, choosing and closing a location, the queue and the court grid.

#include "board/UFilaEventos.h"

#include "common/ui/Cores.h"
#include "data/ReservaConsulta.h"
#include "common/Aleatorio.h"
#include "data/UDM.h"
#include "data/VigiaResposta.h"
#include "data/LeitorFila.h"
#include "data/RecargaAoVivo.h"
#include "data/fila/LocaisFila.h"
#include "components/FotoCartao.h"

#include <QCoreApplication>
#include <QSet>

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
    for (int i = 0; i < ativos.locais.size(); ++i) {
        auto *painel = new PainelClicavel(Panel1);
        painel->setObjectName(QStringLiteral("Painel_Evento_") + QString::number(i + 1));
        painel->setText(ativos.locais[i].descricao);
        painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        painel->DefineCor(cores::clBtnFace);
        painel->Tag = ativos.locais[i].codigo;
        painel->setCursor(Qt::PointingHandCursor);
        connect(painel, &PainelClicavel::clicado, this, [this, painel] { SelecionaLocal(painel); });
        painel->show();
    }
    // Their places follow the bar's width (DistribuiLocais), from now and on every resize.
    DistribuiLocais();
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
    entradasMostradas_.clear();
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
        // The live reload's interval counts from here: announcements arriving meanwhile
        // (this read's own operation's among them) are read together once it ends.
        recargaAoVivo_->Lida();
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
    carregaFila(false);
}

void TFrmFilaEventos::carregaFila(bool todasAsFotos)
{
    if (const std::optional<FilaDoLocal> fila = LeFilaSemReentrar())
        MostraFila(*fila, todasAsFotos);
}

void TFrmFilaEventos::MostraFila(const FilaDoLocal &fila, bool todasAsFotos)
{
    // Cards still on the board stay where they are shown and are moved and recoloured; the
    // cards of entries gone serve the new entries; only what is still missing is built.
    // Hiding a card and showing it again would cost more than all the rest of a reload.
    QHash<int, PainelClicavel *> existentes;
    for (PainelClicavel *cartao : sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        if (cartao->objectName().startsWith(QLatin1String("painel_familia_")))
            existentes.insert(cartao->Tag, cartao);
    QSet<int> naFila;
    QList<PessoaDaFoto> lidas;
    for (const EntradaDaFila &e : fila.entradas) {
        naFila.insert(e.codigo);
        if (todasAsFotos || !existentes.contains(e.codigo))
            lidas.append(PessoaDaEntrada(e));
    }
    const QHash<PessoaDaFoto, MiniaturaCartao> miniaturas = leitorFila::LeMiniaturas(*DM, lidas, QSize(150, 200));
    // Visible cards of entries gone are reused first (taken from the end of the list).
    QList<PainelClicavel *> sobras;
    for (auto it = existentes.begin(); it != existentes.end();)
        if (!naFila.contains(it.key())) {
            sobras.append(it.value());
            it = existentes.erase(it);
        } else {
            ++it;
        }
    guardados_.append(sobras);

    ordem = 0;
    Linha = 0;
    coluna = -1;
    CorEquipe = Cor1;
    QWidget *conteudo = sb->widget();
    // The box takes its final size at once: growing it card by card would lay out the
    // scroll area again for every row.
    const int porLinha = CartoesNaLinha(this);
    const int linhas = (static_cast<int>(fila.entradas.size()) + porLinha - 1) / porLinha;
    conteudo->resize(porLinha * LarguraColuna, linhas > 0 ? linhas * AlturaLinha + 10 : 0);
    for (const EntradaDaFila &e : fila.entradas) {
        if (e.iniciaEquipe)
            AlternaCorEquipe();
        if (PainelClicavel *cartao = existentes.take(e.codigo)) {
            // A reload for another station's change leaves the operator's marks in place.
            const bool marcado = mantemMarcas_ && cartao->Cor() == cores::clYellow;
            PosicionaCartao(cartao, this);
            if (marcado)
                cartao->DefineCor(cores::clYellow);
            const QObjectList &partes = cartao->children();
            if (todasAsFotos)
                static_cast<FotoCartao *>(partes.at(0))->DefineMiniatura(miniaturas.value(PessoaDaEntrada(e)));
            const QString n = QString::number(e.codigo);
            static_cast<QLabel *>(partes.at(1))->setText(n + QLatin1Char('-') + e.nome);
            static_cast<QLabel *>(partes.at(2))->setText(e.categoria + QStringLiteral(" / Partida: ") + e.equipe);
        } else {
            AcrescentaCartao(e.matricula, e.nome, e.equipe, e.categoria, e.codigo, miniaturas.value(PessoaDaEntrada(e)), this);
        }
    }
    // Leftovers not reused (still carrying an entry gone) leave the screen.
    for (PainelClicavel *cartao : std::as_const(sobras))
        if (!naFila.contains(cartao->Tag))
            guardaCartao(cartao);
    entradasMostradas_ = fila.entradas;
    duracoes_ = DuracoesEsperadas();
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
    sg1->clearContents();
    sg1->setColumnCount(colunas);
    sg1->setRowCount(2);
    DistribuiColunasQuadras();
    quadrasMostradas_ = fila.quadras.mid(0, colunas);
    for (int c = 0; c < quadrasMostradas_.size(); ++c)
        sg1->setItem(0, c, new QTableWidgetItem(quadrasMostradas_[c].descricao));
    AtualizaTemposQuadras();
    sg1->show();
    if (!TimerTempoQuadras->isActive())
        TimerTempoQuadras->start();
}

estimativaEspera::DuracoesPorTipo TFrmFilaEventos::DuracoesEsperadas()
{
    return cacheDuracoes_.Le(*DM, evento_selecionado, relogio::agora());
}
