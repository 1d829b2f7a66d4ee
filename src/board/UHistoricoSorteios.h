#pragma once
// "Histórico de sorteios": the past draws of a location (when, where, the seed) and, for the
// one chosen, the order it produced.

#include "data/HistoricoSorteios.h"

#include <QDialog>

class QTableWidget;

class TFrmHistoricoSorteios : public QDialog {
    Q_OBJECT
public:
    TFrmHistoricoSorteios(const QList<SorteioRegistrado> &sorteios, const QString &local, QWidget *parent = nullptr);

    QTableWidget *gradeSorteios = nullptr;
    QTableWidget *gradeOrdem = nullptr;
    // Shows the order of the draw in row `linha` of the draws' grid.
    void MostraOrdem(int linha);

private:
    QList<SorteioRegistrado> sorteios_;
};
