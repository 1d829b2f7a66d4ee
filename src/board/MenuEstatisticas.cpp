// The board's "Estatísticas": the statistics window on the selected location.

#include "common/ui/Dialogos.h"
#include "data/HistoricoFila.h"
#include "data/UDM.h"
#include "stats/UEstatisticas.h"
#include "board/UFilaEventos.h"

void TFrmFilaEventos::Estatisticas1Click()
{
    if (evento_selecionado == -1)
        return;
    if (!DM->ExisteHistoricoFila) {
        dialogos::MostraMensagem(historicoFila::MensagemSemHistorico());
        return;
    }
    // The name is read back from the bar panel whose Tag, set in MontaBarraDeLocais, equals the
    // selected code; it stays empty when no panel matches.
    QString local;
    for (PainelClicavel *painel : findChildren<PainelClicavel *>())
        if (painel->objectName().startsWith(QLatin1String("Painel_Evento_")) && painel->Tag == evento_selecionado)
            local = painel->text();
    // The window lives on the stack, so it has to run modally: returning from here destroys it.
    TFrmEstatisticas estatisticas(*DM, evento_selecionado, local, this);
    dialogos::executaModal(&estatisticas);
}
