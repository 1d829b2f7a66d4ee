/*
 * Keeps the member search's shared lists and filters as globals, and works on them with the data
 * module DM.
 */
#include "data/AjudantesDados.h"

#include "data/UDM.h"

QString ListaRepresentados;
QString ListaSelecionados;
QString FiltroExtraPesquisa;
QString NivelOperador;

bool ExpandeRepresentados()
{
    DM->quni.Close();
    DM->quni.setCommandtext(QStringLiteral("select codigo from colabora where id_representante  in (") + ListaRepresentados +
                            QStringLiteral(" ) and not codigo in (") + ListaRepresentados + QStringLiteral(")"));
    DM->quni.Open();
    const bool achou = !DM->quni.IsEmpty();
    // The query was fixed before the loop, so a call goes one level down; codes just added are
    // followed only by calling again.
    while (!DM->quni.Eof()) {
        ListaRepresentados += QLatin1Char(',') + DM->quni.FieldByName(QStringLiteral("Codigo")).AsString();
        DM->quni.Next();
    }
    return achou;
}

void LimpaSelecaoPesquisa()
{
    ListaSelecionados.clear();
    FiltroExtraPesquisa.clear();
    bool numero = false;
    // A level that is not a number counts as 0.
    const int nivel = NivelOperador.toInt(&numero);
    if ((numero ? nivel : 0) < 3 && DM)
        DM->clausulawhere.clear();
}

int CodigoDoClube()
{
    return DM->QryPadrao.FieldByName(QStringLiteral("CodigodoClube")).AsInteger();
}
