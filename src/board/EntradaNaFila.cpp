// "Entrada na Fila": the board opens the registration dialog on the selected location and
// shows the queue with the new team afterwards.

#include "board/UFilaEventos.h"

#include "common/ui/Dialogos.h"
#include "registration/UCadastraParticipantes.h"

void TFrmFilaEventos::EntradanaFila1Click()
{
    if (evento_selecionado == -1)
        return;
    FrmCadastraParticipantes = new TFrmCadastraParticipantes(*this, this);
    // The dialog's count starts at zero and its cards all take the first team colour.
    LimpaCartoes(false, FrmCadastraParticipantes);
    dialogos::executaModal(FrmCadastraParticipantes);
    delete FrmCadastraParticipantes;
    FrmCadastraParticipantes = nullptr;
    DesmarcaLocais();
    LimpaCartoes(true, this);
}
