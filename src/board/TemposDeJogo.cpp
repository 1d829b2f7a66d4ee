// "Tempos de jogo" of the administrative menu: the selected location's play-time limits.

#include "board/UFilaEventos.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "data/LimitesTempoJogo.h"
#include "data/HistoricoFila.h"
#include "data/UDM.h"
#include "board/UTemposDeJogo.h"

void TFrmFilaEventos::TemposDeJogo1Click()
{
    if (evento_selecionado == -1)
        return;
    if (!DM->ExisteHistoricoFila) {
        dialogos::MostraMensagem(historicoFila::MensagemSemHistorico());
        return;
    }
    const int evento = evento_selecionado;
    QString local;
    for (PainelClicavel *painel : findChildren<PainelClicavel *>())
        if (painel->objectName().startsWith(QLatin1String("Painel_Evento_")) && painel->Tag == evento)
            local = painel->text();
    TFrmTemposDeJogo dialogo(LeLimitesTempo(*DM, evento), local, this);
    // Open when the program was asked to end: cancelled.
    if (dialogos::executaModal(&dialogo) != QDialog::Accepted || aplicacao::terminoSolicitado())
        return;
    // The grid shows the new limits at once; other stations at their next reload.
    if (GravaLimitesTempo(*DM, evento, dialogo.Limites()) && evento_selecionado == evento)
        CarregaQuadras();
}
