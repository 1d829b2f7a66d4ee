// The draws' history window: two grids, the draws and the chosen draw's order.

#include "board/UHistoricoSorteios.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The column count is taken from `titulos`, so headings and columns cannot disagree. The grid
// starts without rows, belongs to `pai`, and allows only whole-row, single selection with no
// editing.
QTableWidget *grade(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The new item has no owner until setItem hands it to a table, which then deletes it.
QTableWidgetItem *celula(const QString &texto)
{
    return new QTableWidgetItem(texto);
}

} // namespace

// Keeps its own copy of the list, because MostraOrdem reads it again at each change of selection.
// Row i of the draws' grid is sorteios_[i]; sorting or filtering the grid alone would show the
// wrong order for a row.
TFrmHistoricoSorteios::TFrmHistoricoSorteios(const QList<SorteioRegistrado> &sorteios, const QString &local, QWidget *parent)
    : QDialog(parent), sorteios_(sorteios)
{
    setObjectName(QStringLiteral("FrmHistoricoSorteios"));
    setWindowTitle(QStringLiteral("Histórico de sorteios"));
    resize(760, 560);
    auto *coluna = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Histórico de sorteios") + QStringLiteral(" - ") + local, this);
    titulo->setObjectName(QStringLiteral("lblLocal"));
    coluna->addWidget(titulo);

    gradeSorteios = grade(this, QStringLiteral("gradeSorteios"),
                          {QStringLiteral("Data e hora"), QStringLiteral("Estação"), QStringLiteral("Inscrições"),
                           QStringLiteral("Semente")});
    // The rows must exist before setItem is called, since an item for a row outside the table is
    // not placed.
    gradeSorteios->setRowCount(static_cast<int>(sorteios_.size()));
    for (int i = 0; i < sorteios_.size(); ++i) {
        const SorteioRegistrado &s = sorteios_[i];
        gradeSorteios->setItem(i, 0, celula(s.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        gradeSorteios->setItem(i, 1, celula(s.estacao));
        // The number of entries is not a stored field but the length of the order: 12 positions
        // show as "12".
        gradeSorteios->setItem(i, 2, celula(QString::number(s.ordem.size())));
        gradeSorteios->setItem(i, 3, celula(QString::number(s.semente)));
    }
    coluna->addWidget(gradeSorteios, 1);

    gradeOrdem = grade(this, QStringLiteral("gradeOrdem"),
                       {QStringLiteral("Posição"), QStringLiteral("Inscrição"), QStringLiteral("Nome")});
    coluna->addWidget(gradeOrdem, 2);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("Ok"));
    // The Close button has the reject role, so it emits rejected even though its text reads "Ok".
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    coluna->addWidget(botoes);

    // Connected once both grids exist and before the first row is chosen, so that setCurrentCell
    // below fires the signal and fills the order grid. Only the current row, the first of the
    // signal's arguments, is used.
    connect(gradeSorteios, &QTableWidget::currentCellChanged, this, [this](int linha) { MostraOrdem(linha); });
    if (!sorteios_.isEmpty())
        gradeSorteios->setCurrentCell(0, 0);
}

void TFrmHistoricoSorteios::MostraOrdem(int linha)
{
    // Clearing first discards the previous draw's items, so a row out of range, such as -1 when no
    // cell is current, leaves the grid empty.
    gradeOrdem->setRowCount(0);
    if (linha < 0 || linha >= sorteios_.size())
        return;
    const QList<PosicaoSorteada> &ordem = sorteios_[linha].ordem;
    gradeOrdem->setRowCount(static_cast<int>(ordem.size()));
    for (int i = 0; i < ordem.size(); ++i) {
        gradeOrdem->setItem(i, 0, celula(QString::number(ordem[i].posicao)));
        gradeOrdem->setItem(i, 1, celula(QString::number(ordem[i].inscricao)));
        gradeOrdem->setItem(i, 2, celula(ordem[i].nome));
    }
}
