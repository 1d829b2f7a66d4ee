/*
 * Loads the companies into a combo, runs the dialog modally and turns its outcome into one company
 * code.
 */
#include "app/EscolhaEmpresa.h"

#include "common/ui/Dialogos.h"
#include "components/USelecionaCOMBO.h"

int EscolheEmpresaNoDialogo(const QList<EmpresaConfigurada> &empresas)
{
    TFrmSelecionaCOMBO dialogo;
    dialogo.setWindowTitle(QStringLiteral("Seleção de Empresa"));
    dialogo.Label1->setText(QStringLiteral("Selecione a Empresa"));
    dialogo.Label1->adjustSize();
    for (const EmpresaConfigurada &e : empresas)
        dialogo.cbItem->AddItems(e.texto, e.codigo, QString());
    const bool ok = dialogos::executaModal(&dialogo) == QDialog::Accepted;
    // The combo is read only after acceptance, so a selection left in a cancelled dialog is
    // ignored.
    return ok ? dialogo.cbItem->RetornaCodigo() : -1;
}
