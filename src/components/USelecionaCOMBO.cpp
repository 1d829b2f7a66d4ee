/*
 * Builds a fixed-size dialog that asks for one thing, an item from a box or a date, under an
 * explanatory heading. The constructor creates both sets of controls and hides the date pair;
 * Entra_Apenas_Data swaps the two, and nothing here swaps them back. The caller reaches the
 * controls through the public members to fill them and read the answer.
 */
#include "components/USelecionaCOMBO.h"

#include "common/ui/Cores.h"
#include "common/ui/Fontes.h"

#include <QApplication>


// Without a parent given, the active window becomes the owner; with none active either, the dialog
// is a top-level window of its own.
TFrmSelecionaCOMBO::TFrmSelecionaCOMBO(QWidget *parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("FrmSelecionaCOMBO"));
    setWindowTitle(QStringLiteral("Selecione"));
    setFixedSize(527, 295);
    setFont(Fonte("Tahoma", 11));

    lblInformacao = new QLabel(this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    lblInformacao->setGeometry(0, 0, 527, 59);
    lblInformacao->setAlignment(Qt::AlignCenter);
    lblInformacao->setWordWrap(true);
    lblInformacao->setFont(Fonte("Arial", 15, true));
    QPalette azul = lblInformacao->palette();
    azul.setColor(QPalette::WindowText, cores::clNavy);
    lblInformacao->setPalette(azul);

    Label1 = new QLabel(QStringLiteral("Selecione o item desejado"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Fonte("Tahoma", 16));
    Label1->move(9, 69);
    // Sized after the font and text are set, as the size is taken from both.
    Label1->adjustSize();

    cbItem = new TComboBoxPlus(this);
    cbItem->setObjectName(QStringLiteral("cbItem"));
    cbItem->setGeometry(9, 91, 504, 33);
    cbItem->setFont(Fonte("Tahoma", 21));

    lblData = new QLabel(QStringLiteral("Data"), this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblData->move(193, 133);
    lblData->hide();

    jvData = new QDateEdit(this);
    jvData->setObjectName(QStringLiteral("jvData"));
    jvData->setGeometry(193, 156, 145, 33);
    jvData->setFont(Fonte("Tahoma", 21));
    jvData->setCalendarPopup(true);
    jvData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    jvData->setDate(QDate::currentDate());
    jvData->hide();

    BitBtn1 = new TBitBtnPlus(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("OK"));
    BitBtn1->setGeometry(266, 249, 123, 40);
    BitBtn1->SetGlyph(TBitBtnPlus::GlifoDoTipo(bkOK));
    BitBtn1->SetNumGlyphs(2);
    BitBtn1->SetModalResult(mrOk);

    BitBtn2 = new TBitBtnPlus(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setText(QStringLiteral("Fecha"));
    BitBtn2->setGeometry(391, 249, 122, 40);
    BitBtn2->SetGlyph(TBitBtnPlus::GlifoDoTipo(bkClose));
    BitBtn2->SetNumGlyphs(2);
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);
}

void TFrmSelecionaCOMBO::Entra_Apenas_Data()
{
    // Can be called before the dialog is shown: a child marked visible under a hidden parent
    // appears together with it.
    Label1->hide();
    cbItem->hide();
    lblData->show();
    jvData->show();
}
