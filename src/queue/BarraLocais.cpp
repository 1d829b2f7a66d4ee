// The location bar, choosing and closing a location, the queue and the court grid.

#include "queue/UFilaEventos.h"

#include "common/Cores.h"
#include "data/UDM.h"

#include <QHeaderView>
#include <QLayout>
#include <QGroupBox>
#include <QTableWidget>

// Builds one clickable panel per location and returns false when there are none. The rows are
// counted before they are listed because the panel width depends on how many there are.
bool TFrmFilaEventos::MontaBarraDeLocais()
{
    TFDQueryLegado &q3 = DM->q3;
    // The count and the list share this condition so that the computed width suits the number of
    // panels created.
    const QString condicao = QStringLiteral(" FROM EVENTOS r  where r.ATIVO = 'T' and COALESCE(FIM, current_date) <= current_date ");
    q3.Close();
    q3.setCommandtext(QStringLiteral("select count(*) ") + condicao);
    q3.Open();
    const int quantidade = q3.IsEmpty() ? 0 : q3.Fields(0).AsInteger();
    q3.Close();
    // Leaving here also keeps the division below from dividing by zero.
    if (quantidade <= 0)
        return false;
    // Panel1 spans the client area; it may not be laid out yet when the board is created.
    const int largura = (width() - Panel2->width()) / quantidade;
    q3.setCommandtext(QStringLiteral("SELECT r.CODIGO, r.DESCRICAO ") + condicao);
    q3.Open();
    for (int i = 0; !q3.Eof(); ++i, q3.Next()) {
        auto *painel = new PainelClicavel(Panel1);
        painel->setObjectName(QStringLiteral("Painel_Evento_") + QString::number(i + 1));
        // Panels start to the right of Panel2. With a form 1000 wide, Panel2 200 wide and three
        // locations, each panel is 800 / 3 = 266 wide and the second starts at 466.
        painel->setGeometry(Panel2->width() + largura * i, 2, largura, Panel1->height() - 4);
        painel->setText(q3.FieldByName(QStringLiteral("DESCRICAO")).AsString());
        painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        painel->DefineCor(cores::clBtnFace);
        // The tag carries the location's code, which SelecionaLocal later takes as
        // evento_selecionado.
        painel->Tag = q3.FieldByName(QStringLiteral("CODIGO")).AsInteger();
        painel->setCursor(Qt::PointingHandCursor);
        connect(painel, &PainelClicavel::clicado, this, [this, painel] { SelecionaLocal(painel); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        painel->show();
    }
    q3.Close();
    return true;
}

// evento_selecionado must be set before LimpaCartoes, because that call goes on to CarregaFila,
// which queries by it.
void TFrmFilaEventos::SelecionaLocal(PainelClicavel *painel)
{
    DesmarcaLocais();
    painel->DefineCor(cores::clYellow);
    evento_selecionado = painel->Tag;
    LimpaCartoes(true, this);
}

void TFrmFilaEventos::DesmarcaLocais()
{
    // Participant cards are PainelClicavel objects too, so the 14-character name prefix is what
    // limits this to the location panels.
    for (PainelClicavel *painel : findChildren<PainelClicavel *>())
        if (painel->objectName().left(14) == QLatin1String("Painel_Evento_"))
            painel->DefineCor(cores::clBtnFace);
}

// Returns to the state with no location chosen: the cards go without a reload, and the court grid
// is hidden.
void TFrmFilaEventos::Panel2Click()
{
    LimpaCartoes(false, this);
    DesmarcaLocais();
    evento_selecionado = -1;
    sg1->hide();
}

// Draws a card for each unpaid entry of the selected location, then fills the court grid.
void TFrmFilaEventos::CarregaFila()
{
    TFDQueryLegado &q = DM->q;
    q.Close();
    q.setCommandtext(QStringLiteral("select Matricula, Nome, Data, Codigo, equipe, categoria  from cadastrados where evento = ") +
                     QString::number(evento_selecionado) + QStringLiteral(" AND pago = 'F'") + QStringLiteral(" ORDER by sorteio, codigo "));
    q.Open();
    QString equipeAnterior;
    while (!q.Eof()) {
        const QString equipe = q.FieldByName(QStringLiteral("equipe")).AsString();
        // The colour flips whenever the team differs from the previous row. LimpaCartoes starts at
        // Cor1, so teams A, A, B get Cor2, Cor2, Cor1. Only neighbouring rows are compared.
        if (equipe != equipeAnterior) {
            AlternaCorEquipe();
            equipeAnterior = equipe;
        }
        // These rows are already stored, so false skips the duplicate check and the insert.
        Inclui_Nome(false, q.FieldByName(QStringLiteral("Matricula")).AsInteger(), q.FieldByName(QStringLiteral("Nome")).AsString(),
                    equipe, q.FieldByName(QStringLiteral("categoria")).AsString(), q.FieldByName(QStringLiteral("Codigo")).AsInteger(),
                    this);
        q.Next();
    }
    q.Close();
    CarregaQuadras();
}

// The inner select computes ocupacao from a reservation of today, null when there is none. It is
// wrapped in an outer select so that the filter and the ordering can use that alias.
QString TFrmFilaEventos::SqlQuadras(int evento, const QString &filtro)
{
    QString s = QStringLiteral("select * from (  SELECT a.CODIGO, coalesce(a.DESCRICAO, 'Quadra: ' || a.NUMERO) descricao,  "
                               "(select first 1 modificacao from SRRESERVAS r where r.\"DATA\" = CURRENT_DATE   and "
                               "r.CODACOMODACAO = a.CODIGO and r.TIPORESERVA = 1) ocupacao  FROM SRACOMODACAO a  where a.local = ") +
                QString::number(evento) + QStringLiteral(" and (a.lotacao is null or a.lotacao > 0) ") + QStringLiteral(" ) ");
    // Any other filter text, empty included, returns both free and occupied courts.
    if (filtro == QLatin1String("Livres"))
        s += QStringLiteral(" where ocupacao is null ");
    else if (filtro == QLatin1String("Ocupados"))
        s += QStringLiteral(" where ocupacao is not null ");
    return s + QStringLiteral(" order by ocupacao");
}

void TFrmFilaEventos::CarregaQuadras()
{
    TFDQueryLegado &quni = DM->quni;
    quni.Close();
    quni.setCommandtext(QStringLiteral("select count(*) from SRACOMODACAO a  where a.local = ") + QString::number(evento_selecionado) +
                        QStringLiteral(" and (a.lotacao is null or a.lotacao > 0) "));
    quni.Open();
    const int quadras = quni.Fields(0).AsInteger();
    quni.Close();
    // At least one column keeps the width division valid when the location has no courts. A frame
    // giving 630 with four courts yields (630 - 30) / 4 = 150 per column.
    const int colunas = std::max(1, quadras);
    // The grid fills its frame (its own width is not laid out while it is hidden).
    const int larguraGrade = GroupBox1->contentsRect().width() - 4;
    sg1->clearContents();
    sg1->setColumnCount(colunas);
    sg1->setRowCount(2);
    sg1->horizontalHeader()->setDefaultSectionSize((larguraGrade - 30) / colunas);
    for (int c = 0; c < colunas; ++c)
        sg1->setColumnWidth(c, (larguraGrade - 30) / colunas);
    quni.setCommandtext(SqlQuadras(QString()));
    quni.Open();
    // The bound on c holds even if the second query returns more rows than were counted. The table
    // takes ownership of the items.
    for (int c = 0; !quni.Eof() && c < colunas; ++c, quni.Next()) {
        sg1->setItem(0, c, new QTableWidgetItem(quni.Fields(1).AsString()));
        const TField ocupacao = quni.Fields(2);
        sg1->setItem(1, c, new QTableWidgetItem(ocupacao.IsNull() ? QStringLiteral("LIVRE")
                                                                  : ocupacao.AsDateTime().toString(QStringLiteral("HH:mm"))));
    }
    quni.Close();
    sg1->show();
}
