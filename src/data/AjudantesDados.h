#pragma once
// Helpers of the member search that use the data module.

#include <QString>

extern QString ListaRepresentados;
extern QString ListaSelecionados;
extern QString FiltroExtraPesquisa;
extern QString NivelOperador;

// Adds to ListaRepresentados the collaborators represented by those already in it; true
// when it added someone.
bool ExpandeRepresentados();
// Clears the member search's selection state (and DM->clausulawhere below level 3).
void LimpaSelecaoPesquisa();
// The club's code, from the open club-defaults row.
int CodigoDoClube();
