// The draw of the queue order, and clearing entries that belong to no location.

#include "board/UFilaEventos.h"

#include "common/Permutacao.h"
#include "common/ui/Dialogos.h"
#include "data/HistoricoSorteios.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "data/fila/LimpezaFila.h"
#include "board/UHistoricoSorteios.h"

bool TFrmFilaEventos::JaSorteado(int numero) const
{
    return Sorteados.contains(numero);
}

void TFrmFilaEventos::RealizaSorteio1Click()
{
    if (SorteiaPosicoes())
        CarregaFila(); // without LimpaCartoes: the cards that stay are moved, not rebuilt
}

bool TFrmFilaEventos::SorteiaPosicoes()
{
    ReservaConsulta reserva(DM->quni);
    TFDQueryLegado &quni = *reserva;
    const QString evento = QString::number(evento_selecionado);
    const QString sqlJaSorteado = QStringLiteral("select first 1 1 from cadastrados where evento = ") + evento +
                                  QStringLiteral(" and coalesce(sorteio, 0) > 0 ");
    const QString kJaSorteado = QStringLiteral("Já foi realizado sorteio para estas inscrições");
    quni.Close();
    quni.setCommandtext(sqlJaSorteado);
    quni.Open();
    const bool jaSorteado = !quni.IsEmpty();
    quni.Close();
    if (jaSorteado) {
        dialogos::MostraMensagem(kJaSorteado);
        return false;
    }

    // Each transaction of the draw first locks the location's row, so draws of one location
    // run one after the other, and then checks that no other station has drawn meanwhile.
    const auto executa = [](const QString &sql) { return DM->ConsultaNaEscrita(sql, NomeFormularioFila); };
    const auto travaEConfere = [&]() -> std::optional<DesfechoEscrita> {
        DM->IniciaTransacao(9);
        if (!executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = ") + evento + QStringLiteral(" with lock")) ||
            !executa(sqlJaSorteado))
            return DesfechoDaFalha(*DM);
        if (!DM->SQL.IsEmpty()) {
            DM->DesfazTransacao();
            return DesfechoEscrita::Recusado;
        }
        return std::nullopt;
    };

    DesfechoEscrita desfecho = RepeteEmConflito(*DM, [&]() {
        if (const auto parada = travaEConfere())
            return *parada;
        DM->SQL.setCommandtext(QStringLiteral("update cadastrados set sorteio = ") + QStringLiteral("'0'") +
                               QStringLiteral(" where evento  = ") + evento);
        return DM->ExecutaSqlCommit(true, true, NomeFormularioFila, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(*DM);
    });

    if (desfecho == DesfechoEscrita::Gravado) {
        // The count of the location's entries is still taken first, as the draw always has; the
        // positions below follow the rows actually read, which may differ from it.
        quni.setCommandtext(QStringLiteral("select count(*) from cadastrados where evento  = ") + evento);
        quni.Open();
        quni.Close();

        desfecho = RepeteEmConflito(*DM, [&]() {
            if (const auto parada = travaEConfere())
                return *parada;
            // The rows as they are now, inside the locked transaction.
            if (!executa(QStringLiteral("select Codigo from cadastrados where evento  = ") + evento))
                return DesfechoDaFalha(*DM);
            QList<int> codigos;
            for (; !DM->SQL.Eof(); DM->SQL.Next())
                codigos.append(DM->SQL.Fields(0).AsInteger());

            // Every row read gets a distinct position 1..N, N being the rows actually read: a
            // uniform permutation from a seed of the system's random source, recorded with it.
            const int n = static_cast<int>(codigos.size());
            const quint64 semente = permutacao::semente();
            Sorteados = permutacao::posicoes(n, semente);

            // One prepared update for every row; the audit trail still shows each row's statement
            // with its values.
            DM->SQL.setCommandtext(QStringLiteral("update cadastrados set sorteio = ? where Codigo = ?"));
            for (int k = 0; k < n; ++k) {
                DM->SQL.Params(0).AsInteger(Sorteados[k]);
                DM->SQL.Params(1).AsInteger(codigos[k]);
                DM->InstrucaoDoLog = QStringLiteral("update cadastrados set sorteio = ") + QString::number(Sorteados[k]) +
                                     QStringLiteral(" where Codigo = ") + QString::number(codigos[k]);
                if (!DM->ExecutaSqlCommit(true, false, NomeFormularioFila, 0))
                    return DesfechoDaFalha(*DM);
            }
            if (!historicoSorteios::Grava(*DM, evento_selecionado, semente, codigos, Sorteados, NomeFormularioFila))
                return DesfechoDaFalha(*DM);
            return DM->ExecutaSqlCommit(false, true, NomeFormularioFila, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(*DM);
        });
    }
    if (desfecho == DesfechoEscrita::Recusado)
        dialogos::MostraMensagem(kJaSorteado);
    else if (desfecho == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
    // Whatever happened, the board shows the queue as it now is.
    return desfecho != DesfechoEscrita::Falha;
}

void TFrmFilaEventos::LimpalistadoEvento1Click()
{
    if (limpezaFila::LimpaSemLocal(*DM).estado == DesfechoEscrita::Conflito)
        dialogos::MostraMensagem(TDM::kMensagemConflito);
    LimpaCartoes(false, this);
}

void TFrmFilaEventos::HistoricoSorteios1Click()
{
    if (evento_selecionado == -1)
        return;
    QString local;
    for (PainelClicavel *painel : findChildren<PainelClicavel *>())
        if (painel->objectName().startsWith(QLatin1String("Painel_Evento_")) && painel->Tag == evento_selecionado)
            local = painel->text();
    TFrmHistoricoSorteios historico(historicoSorteios::Le(*DM, evento_selecionado), local, this);
    dialogos::executaModal(&historico);
}
