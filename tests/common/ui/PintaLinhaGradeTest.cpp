/*
 * Paints a four-row grid into an image and samples one pixel per row. Odd records take clWindow
 * and even ones clBtnFace; the current row's colour replaces its stripe, so record 3 is not
 * clWindow.
 */
#include "common/ui/Cores.h"
#include "common/ui/PintaLinhaGrade.h"

#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

TEST(PintaLinhaGrade, StripesRowsAndHighlightsTheCurrentOne)
{
    QStandardItemModel model(4, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QString()));
    QTableView grade;
    grade.setModel(&model);
    grade.resize(400, 300);
    new PintaLinhaGrade(&grade);
    grade.setCurrentIndex(model.index(2, 0));
    grade.show();

    const QImage imagem = grade.viewport()->grab().toImage();
    // The cells hold empty text, so the sampled point meets background and no letter.
    auto corDaLinha = [&](int linha) { return QColor(imagem.pixel(grade.columnViewportPosition(0) + 10, grade.rowViewportPosition(linha) + 5)); };
    EXPECT_EQ(corDaLinha(0), cores::clWindow);   // record 1
    EXPECT_EQ(corDaLinha(1), cores::clBtnFace);  // record 2
    EXPECT_EQ(corDaLinha(2), cores::clAmareloClaro); // current row
    EXPECT_EQ(corDaLinha(3), cores::clBtnFace);  // record 4
}
