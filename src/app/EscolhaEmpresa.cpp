#include "app/EscolhaEmpresa.h"

#include "common/ui/Dialogos.h"
#include "components/USelecionaCOMBO.h"

int EscolheEmpresaNoDialogo(const QList<EmpresaConfigurada> &empresas)
{
    FrmSelecionaCOMBO = new TFrmSelecionaCOMBO();
    FrmSelecionaCOMBO->setWindowTitle(QStringLiteral("Seleção de Empresa"));
    FrmSelecionaCOMBO->Label1->setText(QStringLiteral("Selecione a Empresa"));
    FrmSelecionaCOMBO->Label1->adjustSize();
    for (const EmpresaConfigurada &e : empresas)
        FrmSelecionaCOMBO->cbItem->AddItems(e.texto, e.codigo, QString());
    const bool ok = dialogos::executaModal(FrmSelecionaCOMBO) == QDialog::Accepted;
    const int codigo = ok ? FrmSelecionaCOMBO->cbItem->RetornaCodigo() : -1;
    delete FrmSelecionaCOMBO;
    FrmSelecionaCOMBO = nullptr;
    return codigo;
}
