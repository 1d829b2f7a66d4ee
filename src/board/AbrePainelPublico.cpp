// "Painel público" of the board: the public display of the selected location, opened beside
// the board and closed from it.

#include "board/UFilaEventos.h"

#include "board/UVozPainel.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "data/UDM.h"
#include "display/UPainelPublico.h"

#include <QAction>

void TFrmFilaEventos::PainelPublico1Click()
{
    if (painelPublico_) {
        painelPublico_->close();
        return;
    }
    if (evento_selecionado == -1 || !DM) {
        PainelPublico1->setChecked(false);
        return;
    }
    // Its reads wait, as the board's own reloads do, while an operation or a dialog of the
    // board is under way.
    auto *painel = new TFrmPainelPublico(*DM, evento_selecionado, [this] { return Ocupado(); }, this);
    painel->setAttribute(Qt::WA_DeleteOnClose);
    painelPublico_ = painel;
    // The menu may go before it when the board itself is destroyed.
    connect(painel, &QObject::destroyed, this, [acao = QPointer<QAction>(PainelPublico1)] {
        if (acao)
            acao->setChecked(false);
    });
    PainelPublico1->setChecked(true);
    painel->Exibe(TFrmPainelPublico::TelaAoLado(screen()));
    if (!painel->Inicia())
        painel->close();
}

TFrmPainelPublico *TFrmFilaEventos::PainelPublicoAberto() const
{
    return painelPublico_;
}

void TFrmFilaEventos::VozPainel1Click()
{
    TFrmVozPainel dialogo(falaChamada::LeAjuste(), falaChamada::TemSaidaDeAudio(), this);
    if (dialogos::executaModal(&dialogo) != QDialog::Accepted || aplicacao::terminoSolicitado())
        return;
    falaChamada::GravaAjuste(dialogo.Ajuste());
    // The display open on this computer speaks (or not) from its next call.
    if (painelPublico_)
        painelPublico_->Fala().Configura(dialogo.Ajuste());
}
