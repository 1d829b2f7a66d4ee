// The registration dialog's ways of adding a member: the member search, a random active
// member for a test, and the face identification that the board performs meanwhile.

#include "registration/UCadastraParticipantes.h"

#include "common/Aleatorio.h"
#include "common/ui/Dialogos.h"
#include "data/UDM.h"
#include "data/fila/InscricaoMembro.h"
#include "registration/InscricoesDaFila.h"
#include "search/UFrmPesqAss.h"

#include <QComboBox>

int TFrmCadastraParticipantes::SorteiaEntre(int low, int high)
{
    return low + aleatorio::inteiro(high - low + 1);
}

void TFrmCadastraParticipantes::inclui(int cota, const QString &nome, int dependente)
{
    // The entry is written before its card is made, and fetching the photo lets queued
    // clicks run: until the card is there, no other add and no closing.
    incluindo_ = true;
    try {
        quadro_.Inclui_Nome(true, cota, nome, Equipe_, ComboBox1->currentText(), -1, this, dependente);
    } catch (...) {
        incluindo_ = false;
        throw;
    }
    incluindo_ = false;
}

// A member identified by face while the dialog is open is added by the board, on the board;
// these two buttons only bring the OK button up to date and tell a complete team.
void TFrmCadastraParticipantes::Button3Click()
{
    if (incluindo_)
        return;
    if (!VerificaQuantidade(true))
        VerificaQuantidade(false);
}

void TFrmCadastraParticipantes::Button1Click()
{
    if (incluindo_)
        return;
    if (!VerificaQuantidade(true))
        VerificaQuantidade(false);
}

void TFrmCadastraParticipantes::Button2Click()
{
    if (incluindo_ || VerificaQuantidade(true))
        return;
    std::optional<EscolhaPesquisa> escolha;
    {
        TFrmPesqAss pesquisa(this);
        dialogos::executaModal(&pesquisa);
        escolha = pesquisa.Escolha();
    }
    if (escolha) {
        bool numero = false;
        const int cota = escolha->codigo.toInt(&numero);
        // A new record is not made in this dialog. A code that is no number is not a choice.
        if (escolha->novoCadastro || (numero && cota < 0))
            dialogos::MostraMensagem(kNovoCadastroRecusado);
        else if (numero && cota >= 0)
            // The name comes from the chosen row: for a dependant the code is the titular's,
            // and a lookup by code would give the titular's name.
            inclui(cota, escolha->nome, escolha->dependente.toInt());
    }
    VerificaQuantidade(false);
}

void TFrmCadastraParticipantes::Button4Click()
{
    if (incluindo_ || VerificaQuantidade(true) || quadro_.LocalSelecionado() == -1)
        return;
    aleatorio::semeiaPeloRelogio();
    const int k = SorteiaEntre(1, 100);
    const std::optional<inscricaoMembro::SocioSorteado> socio = inscricaoMembro::SocioAtivo(*DM, k);
    if (socio)
        inclui(socio->cota, socio->nome);
    else
        dialogos::MostraMensagem(kSemCadastroAtivo);
    VerificaQuantidade(false);
}
