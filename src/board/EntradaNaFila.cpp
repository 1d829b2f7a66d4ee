// "Entrada na Fila": the board opens the registration dialog on the selected location and
// shows the queue with the new team afterwards; a team the dialog left half registered when
// the program ended is told at the next start.

#include "board/UFilaEventos.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "data/UDM.h"
#include "data/fila/RemocaoNoTermino.h"
#include "registration/UCadastraParticipantes.h"

void TFrmFilaEventos::EntradanaFila1Click()
{
    if (evento_selecionado == -1)
        return;
    {
        TFrmCadastraParticipantes cadastro(*this, this);
        // The dialog's count starts at zero and its cards all take the first team colour.
        LimpaCartoes(false, &cadastro);
        dialogos::executaModal(&cadastro);
        // A request to end the program left the dialog where it stood, answered by nobody: its
        // half team goes, and nothing more is read from a server that may not answer.
        if (aplicacao::terminoSolicitado()) {
            if (cadastro.result() != QDialog::Accepted)
                cadastro.AbandonaNoTermino();
            return;
        }
    }
    DesmarcaLocais();
    LimpaCartoes(true, this);
}

void TFrmFilaEventos::AvisaInscricoesPendentes()
{
    const QStringList pendentes = remocaoNoTermino::LePendentes(*DM);
    if (!pendentes.isEmpty())
        dialogos::MostraMensagem(remocaoNoTermino::MensagemPendentes(pendentes));
}
