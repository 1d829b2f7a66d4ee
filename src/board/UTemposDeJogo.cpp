// The play-time dialog: one spin box per kind of game, Ok and Cancelar.

#include "board/UTemposDeJogo.h"

#include "common/ui/Dialogos.h"
#include "data/LimitesTempoJogo.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// Makes one spin box for each text TiposDeJogo() gives and files it in campos_ under that text,
// the key that Minutos() and Limites() use. A kind in `limites` that TiposDeJogo() does not give
// gets no box, so Limites() will not return it.
TFrmTemposDeJogo::TFrmTemposDeJogo(const QMap<QString, int> &limites, const QString &local, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTemposDeJogo"));
    setWindowTitle(QStringLiteral("Tempos de jogo"));
    setModal(true);
    auto *coluna = new QVBoxLayout(this);
    auto *titulo = new QLabel(local, this);
    titulo->setObjectName(QStringLiteral("lblLocal"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    coluna->addWidget(titulo);
    coluna->addWidget(new QLabel(QStringLiteral("Minutos de jogo de cada partida, por tipo (0: sem limite)"), this));

    auto *campos = new QFormLayout();
    for (const QString &tipo : TiposDeJogo()) {
        auto *minutos = new QSpinBox(this);
        minutos->setObjectName(QStringLiteral("edtMinutos_") + tipo);
        // The minimum has to stay 0, because the spin box shows its special text only at the
        // minimum.
        minutos->setRange(0, kMaximoMinutos);
        minutos->setSingleStep(5);
        minutos->setSuffix(QStringLiteral(" min"));
        // 0 reads as what it means.
        minutos->setSpecialValueText(QStringLiteral("sem limite"));
        // An absent kind starts at 0, and stored values are brought into range: -5 becomes 0 and
        // 2000 becomes 1440.
        minutos->setValue(std::clamp(limites.value(tipo, 0), 0, kMaximoMinutos));
        campos->addRow(tipo, minutos);
        campos_.insert(tipo, minutos);
    }
    coluna->addLayout(campos);

    coluna->addWidget(dialogos::BotoesOkCancela(this, btnOk, btnCancela));
}

QMap<QString, int> TFrmTemposDeJogo::Limites() const
{
    // Built from the boxes' present values: DUPLA at 30 and Individual at 0 give a map holding
    // only DUPLA.
    QMap<QString, int> limites;
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        if (it.value()->value() > 0)
            limites.insert(it.key(), it.value()->value());
    return limites;
}
