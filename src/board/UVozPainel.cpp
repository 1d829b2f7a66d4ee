// The public display's voice dialog: on or off, the volume, Ok and Cancelar.

#include "board/UVozPainel.h"

#include "common/ui/Dialogos.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Copies the setting into the two widgets, which hold the edited state until Ajuste() reads it
// back; `ajuste` itself is not changed.
TFrmVozPainel::TFrmVozPainel(const falaChamada::Ajuste &ajuste, bool temSaida, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmVozPainel"));
    setWindowTitle(QStringLiteral("Voz do painel"));
    setModal(true);
    auto *coluna = new QVBoxLayout(this);
    chkFala = new QCheckBox(QStringLiteral("Falar a chamada para a quadra no painel público deste computador"), this);
    chkFala->setObjectName(QStringLiteral("chkFala"));
    chkFala->setChecked(ajuste.ligada);
    coluna->addWidget(chkFala);
    auto *campos = new QFormLayout();
    edtVolume = new QSpinBox(this);
    edtVolume->setObjectName(QStringLiteral("edtVolume"));
    // Set before the value, because a spin box limits setValue to its current range: under the
    // default maximum of 99, a volume of 100 would be lost.
    edtVolume->setRange(0, 100);
    edtVolume->setSingleStep(10);
    edtVolume->setSuffix(QStringLiteral(" %"));
    edtVolume->setValue(ajuste.volume);
    campos->addRow(QStringLiteral("Volume"), edtVolume);
    coluna->addLayout(campos);
    // Only adds a notice. The widgets stay enabled, so the setting can still be edited without an
    // audio output.
    if (!temSaida) {
        auto *aviso = new QLabel(QStringLiteral("Este computador não tem saída de áudio: o painel não falará."), this);
        aviso->setObjectName(QStringLiteral("lblSemAudio"));
        coluna->addWidget(aviso);
    }
    coluna->addWidget(dialogos::BotoesOkCancela(this, btnOk, btnCancela));
}

// Reads the widgets as they stand, whether or not the dialog was accepted, so the caller has to
// check the dialog's result.
falaChamada::Ajuste TFrmVozPainel::Ajuste() const
{
    return falaChamada::Ajuste{chkFala->isChecked(), edtVolume->value()};
}
