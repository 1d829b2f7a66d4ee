/*
 * Paints the cells of a table view in place of Qt's default look. Creating the object is enough:
 * it installs itself on the grid, which also becomes its parent, and paint then picks background
 * and weight from the row number and the view's current index.
 */
#include "common/ui/PintaLinhaGrade.h"

#include "common/ui/Cores.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

// The repaint connection goes to the selection model the grid has at this moment, so give the grid
// its model first.
PintaLinhaGrade::PintaLinhaGrade(QTableView *grade) : QStyledItemDelegate(grade), grade_(grade)
{
    grade->setItemDelegate(this);
    const QString amarelo = cores::clAmareloClaro.name();
    grade->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(amarelo));
    grade->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(amarelo));
    // The current row changes how other cells look: repaint on every move.
    if (grade->selectionModel())
        connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, grade->viewport(),
                qOverload<>(&QWidget::update));
}

void PintaLinhaGrade::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows count from 0 and records from 1: row 0 is record 1, odd, so white.
    const int registro = index.row() + 1;
    const bool linhaAtual = grade_->currentIndex().isValid() && grade_->currentIndex().row() == index.row();
    QColor fundo = (registro % 2 == 1) ? cores::clWindow : cores::clBtnFace;
    QStyleOptionViewItem opcao(option);
    initStyleOption(&opcao, index);
    if (linhaAtual) {
        fundo = cores::clAmareloClaro;
        opcao.font.setBold(true);
    }
    painter->save();
    painter->fillRect(option.rect, fundo);
    painter->setPen(cores::clNavy);
    painter->setFont(opcao.font);
    const QRect texto = option.rect.adjusted(3, 0, -3, 0);
    painter->drawText(texto, static_cast<int>(opcao.displayAlignment) | Qt::TextSingleLine,
                      opcao.fontMetrics.elidedText(opcao.text, Qt::ElideRight, texto.width()));
    painter->restore();
}
