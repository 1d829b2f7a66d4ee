// The public display's calls to court: the queue of banners, their time on screen and the
// spoken call.

#include "display/UPainelPublico.h"

#include "display/FalaChamada.h"

void TFrmPainelPublico::enfileiraChamadas(const QList<painelPublico::Chamada> &novas)
{
    chamadas_.append(novas);
    if (!chamando_)
        mostraProximaChamada();
}

void TFrmPainelPublico::mostraProximaChamada()
{
    tempoChamada_.stop();
    if (chamadas_.isEmpty()) {
        chamando_ = false;
        chamadaAtual_ = {};
        montaFaixaChamada();
        return;
    }
    chamadaAtual_ = chamadas_.takeFirst();
    chamando_ = true;
    ++chamadasMostradas_;
    montaFaixaChamada();
    tempoChamada_.start();
    fala_->Fala(painelPublico::TextoFalado(chamadaAtual_));
}
