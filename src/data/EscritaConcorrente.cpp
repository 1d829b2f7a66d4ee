#include "data/EscritaConcorrente.h"

#include "data/UDM.h"

#include <QElapsedTimer>

ConflitosDoChamador::ConflitosDoChamador(TDM &dm) : dm_(dm)
{
    ++dm_.ConflitosTratadosPeloChamador;
}

ConflitosDoChamador::~ConflitosDoChamador()
{
    --dm_.ConflitosTratadosPeloChamador;
}

DesfechoEscrita RepeteEmConflito(TDM &dm, const std::function<DesfechoEscrita()> &grupo, int tentativas)
{
    const ConflitosDoChamador doChamador(dm);
    // The server reports a wait that ran out as it reports a change committed meanwhile; a
    // group that already waited that long is not run again: the other station is still at it.
    QElapsedTimer relogio;
    relogio.start();
    DesfechoEscrita desfecho = DesfechoEscrita::Conflito;
    for (int i = 0; i < tentativas && desfecho == DesfechoEscrita::Conflito; ++i) {
        desfecho = grupo();
        if (relogio.elapsed() >= qint64(dm.EsperaBloqueio) * 1000)
            break;
    }
    return desfecho;
}

DesfechoEscrita DesfechoDaFalha(const TDM &dm)
{
    return dm.ConflitoNaEscrita ? DesfechoEscrita::Conflito : DesfechoEscrita::Falha;
}
