#include "data/Encerramento.h"
#include "data/AquecimentoMotor.h"

#include "data/ExecucaoComPainel.h"
#include "data/UDM.h"
#include "data/VigiaResposta.h"
#include "fb/Connection.h"

namespace encerramento {

void AbandonaChamadasPendentes(TDM &dm)
{
    // Only a call on the worker can be waiting while the GUI thread runs this; an idle
    // attachment is left for the orderly detach.
    if (!execucaoComPainel::emAndamento())
        return;
    for (ConexaoBanco *c : {&dm.SQLConnection1, &dm.SQLConnIMG})
        if (c->Connected() && c->Conexao().isRemote())
            c->Conexao().abortPendingCall();
}

void FechaConexoes(TDM &dm, std::chrono::milliseconds limite)
{
    aquecimentoMotor::Aguarda();
    for (ConexaoBanco *c : {&dm.SQLConnection1, &dm.SQLConnIMG}) {
        if (!c->Connected())
            continue;
        try {
            VigiaResposta vigia(c->Conexao(), limite);
            c->Close();
        } catch (const std::exception &) {
            // Ending anyway: a connection that cannot be closed in order is closed on this side
            // (Close leaves it detached), and the server rolls its work back.
        }
    }
}

} // namespace encerramento
