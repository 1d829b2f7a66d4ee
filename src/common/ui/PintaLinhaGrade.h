#pragma once
// Cell painting of the program's data grids: striped rows (white on odd records, button
// face on even ones), navy text, and the current row bold on light yellow.

#include <QStyledItemDelegate>

class QTableView;

class PintaLinhaGrade : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself as the grid's delegate and gives the grid's header the light yellow.
    explicit PintaLinhaGrade(QTableView *grade);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTableView *grade_;
};
