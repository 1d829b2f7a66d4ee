// "Entrada na Fila": the board opens the registration dialog on the selected location and
// shows the queue with the new team afterwards.

#include "board/UFilaEventos.h"

#include "common/ui/Dialogos.h"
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
    }
    DesmarcaLocais();
    LimpaCartoes(true, this);
}
