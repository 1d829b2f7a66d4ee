#pragma once
// TFrmSelecionaCOMBO: a small modal dialog around one TComboBoxPlus. The caller writes an
// explanation and a prompt, fills the box, shows the dialog and reads the chosen code.

#include "components/BitBtnPlus.h"
#include "components/ComboBoxPlus.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>

class TFrmSelecionaCOMBO : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelecionaCOMBO(QWidget *parent = nullptr);

    // Switches the dialog to date entry.
    void Entra_Apenas_Data();

    QLabel *lblInformacao;
    QLabel *Label1;
    TComboBoxPlus *cbItem;
    QLabel *lblData;
    QDateEdit *jvData;
    TBitBtnPlus *BitBtn1;
    TBitBtnPlus *BitBtn2;
};
