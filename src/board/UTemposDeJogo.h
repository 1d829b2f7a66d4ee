#pragma once
// "Tempos de jogo": the play time of each kind of game at one location, in minutes (0: no
// limit). The dialog only edits; the board reads and writes the limits.

#include <QDialog>
#include <QMap>
#include <QString>

class QPushButton;
class QSpinBox;

class TFrmTemposDeJogo : public QDialog {
    Q_OBJECT
public:
    // `limites`: kind -> minutes, as read; a kind absent has no limit.
    TFrmTemposDeJogo(const QMap<QString, int> &limites, const QString &local, QWidget *parent = nullptr);

    // Kind -> minutes for every kind given a limit (kinds left at 0 are absent).
    QMap<QString, int> Limites() const;
    // The spin box of a kind ("DUPLA", "Individual", "Sozinho"); null for another text.
    QSpinBox *Minutos(const QString &tipo) const { return campos_.value(tipo); }

    QPushButton *btnOk = nullptr;
    QPushButton *btnCancela = nullptr;

    // Longest play time offered, in minutes.
    static constexpr int kMaximoMinutos = 24 * 60;

private:
    QMap<QString, QSpinBox *> campos_;
};
