// Sending the head team to a free court, and releasing a court.

#include "board/UFilaEventos.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "components/USelecionaCOMBO.h"
#include "data/UDM.h"
#include "data/fila/EntradaQuadra.h"
#include "data/fila/QuadrasDoLocal.h"
#include "data/fila/SaidaQuadra.h"

namespace {

// Creates the pick-one dialog with the courts of `filtro` and shows it; the chosen code, or
// nothing when the operator did not confirm.
std::optional<int> escolheQuadra(TFrmFilaEventos &fila, const QString &explicacao, FiltroQuadras filtro)
{
    TFrmSelecionaCOMBO dialogo(&fila);
    dialogo.lblInformacao->setText(explicacao);
    dialogo.Label1->setText(QStringLiteral("Selecione a Quadra"));
    dialogo.Label1->adjustSize();
    TComboBoxPlus &caixa = *dialogo.cbItem;
    // As a filled box always starts: no item chosen, no text.
    caixa.clear();
    caixa.Codigos.clear();
    caixa.Extras.clear();
    for (const QuadraDoLocal &q : quadrasDoLocal::Le(*DM, fila.evento_selecionado, filtro))
        caixa.AddItems(q.descricao, q.codigo, QString());
    caixa.setCurrentIndex(-1);
    caixa.setEditText(QString());
    std::optional<int> escolhida;
    // Open when the program was asked to end: cancelled, whatever it held.
    if (dialogos::executaModal(&dialogo) == QDialog::Accepted && !aplicacao::terminoSolicitado())
        escolhida = dialogo.cbItem->RetornaCodigo();
    return escolhida;
}

const QString kSemQuadra = QStringLiteral("Nenhuma quadra foi selecionada. Nada foi registrado.");

} // namespace

void TFrmFilaEventos::RealizaEntradaClick()
{
    // No location chosen, no team to send: as "Entrada na Fila", nothing happens.
    if (evento_selecionado == -1)
        return;
    const EquipeDaVez vez = entradaQuadra::LeEquipeDaVez(*DM, evento_selecionado);
    const std::optional<int> quadra = escolheQuadra(
        *this, QStringLiteral("Confirme a quadra para ocupação do tipo: ") + vez.categoria + QStringLiteral(" - Jogo: ") + vez.equipe,
        FiltroQuadras::Livres);
    if (aplicacao::terminoSolicitado())
        return;
    bool recarrega = true;
    if (quadra && *quadra <= 0) {
        // Confirmed without a court: nothing is recorded for a court that does not exist.
        dialogos::MostraMensagem(kSemQuadra);
    } else if (quadra) {
        const DesfechoFila desfecho = entradaQuadra::Realiza(*DM, evento_selecionado, vez.equipe, *quadra);
        informaDesfecho(desfecho.estado, desfecho.recusa);
        // After a failure (the program ending, or the server gone) a reload would only fail again.
        recarrega = desfecho.estado != DesfechoEscrita::Falha;
    }
    if (recarrega)
        CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

void TFrmFilaEventos::RegistraSadadeQuadra1Click()
{
    // The occupations the operator chooses from: the release applies to these rows only.
    const saidaQuadra::Ocupacoes ocupacoes = saidaQuadra::LeOcupacoes(*DM);
    const std::optional<int> quadra = escolheQuadra(*this, QStringLiteral("Confirme a quadra para liberação"), FiltroQuadras::Ocupadas);
    if (aplicacao::terminoSolicitado())
        return;
    bool recarrega = true;
    if (quadra && *quadra <= 0) {
        dialogos::MostraMensagem(kSemQuadra);
    } else if (quadra) {
        const DesfechoFila desfecho = saidaQuadra::Realiza(*DM, *quadra, ocupacoes.value(*quadra));
        informaDesfecho(desfecho.estado, desfecho.recusa);
        // After a failure (the program ending, or the server gone) a reload would only fail again.
        recarrega = desfecho.estado != DesfechoEscrita::Falha;
    }
    if (recarrega)
        CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

void TFrmFilaEventos::informaDesfecho(DesfechoEscrita desfecho, const QString &recusa)
{
    if (desfecho == DesfechoEscrita::Recusado)
        dialogos::MostraMensagem(recusa);
    else if (desfecho == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
}
