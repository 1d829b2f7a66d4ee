#pragma once
// The company choice of the start-up, in the pick-one dialog.

#include "data/UDM.h"

// Shows "Seleção de Empresa" with the companies; the chosen company's number, or -1 when
// the dialog did not end with OK.
int EscolheEmpresaNoDialogo(const QList<EmpresaConfigurada> &empresas);
