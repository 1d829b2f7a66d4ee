// The draw of the queue order, and clearing entries that belong to no location.

#include "board/UFilaEventos.h"

#include "common/ui/Dialogos.h"
#include "data/HistoricoSorteios.h"
#include "data/UDM.h"
#include "data/fila/SorteioFila.h"
#include "data/fila/LimpezaFila.h"
#include "board/UHistoricoSorteios.h"

bool TFrmFilaEventos::JaSorteado(int numero) const
{
    return Sorteados.contains(numero);
}

void TFrmFilaEventos::RealizaSorteio1Click()
{
    if (SorteiaPosicoes())
        CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

bool TFrmFilaEventos::SorteiaPosicoes()
{
    if (sorteioFila::JaSorteado(*DM, evento_selecionado)) {
        dialogos::MostraMensagem(sorteioFila::MensagemJaSorteado());
        return false;
    }
    const DesfechoFila desfecho = sorteioFila::Sorteia(*DM, evento_selecionado, Sorteados, NomeFormularioFila);
    informaDesfecho(desfecho.estado, desfecho.recusa);
    // Whatever happened, the board shows the queue as it now is.
    return desfecho.estado != DesfechoEscrita::Falha;
}

void TFrmFilaEventos::LimpalistadoEvento1Click()
{
    if (limpezaFila::LimpaSemLocal(*DM).estado == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
    LimpaCartoes(false, this);
}

void TFrmFilaEventos::HistoricoSorteios1Click()
{
    if (evento_selecionado == -1)
        return;
    QString local;
    for (PainelClicavel *painel : findChildren<PainelClicavel *>())
        if (painel->objectName().startsWith(QLatin1String("Painel_Evento_")) && painel->Tag == evento_selecionado)
            local = painel->text();
    TFrmHistoricoSorteios historico(historicoSorteios::Le(*DM, evento_selecionado), local, this);
    dialogos::executaModal(&historico);
}
