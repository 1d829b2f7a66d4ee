#pragma once
// "Voz do painel": whether this computer's public display speaks the call to court, and how
// loud. The dialog only edits; the board reads and writes the setting.

#include "display/FalaChamada.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

class TFrmVozPainel : public QDialog {
    Q_OBJECT
public:
    // `temSaida`: this computer has an audio output (without one the dialog says it will not
    // be heard).
    TFrmVozPainel(const falaChamada::Ajuste &ajuste, bool temSaida, QWidget *parent = nullptr);

    falaChamada::Ajuste Ajuste() const;

    QCheckBox *chkFala = nullptr;
    QSpinBox *edtVolume = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancela = nullptr;
};
