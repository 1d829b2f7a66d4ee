// The draw of the queue order, and clearing entries that belong to no location.

#include "queue/UFilaEventos.h"

#include "common/Aleatorio.h"
#include "common/ui/Dialogos.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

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
    quni.Close();
    quni.setCommandtext(QStringLiteral("select first 1 1 from cadastrados where evento = ") + evento +
                        QStringLiteral(" and coalesce(sorteio, 0) > 0 "));
    quni.Open();
    const bool jaSorteado = !quni.IsEmpty();
    quni.Close();
    if (jaSorteado) {
        dialogos::MostraMensagem(QStringLiteral("Já foi realizado sorteio para estas inscrições"));
        return false;
    }

    DM->IniciaTransacao(9);
    DM->SQL.setCommandtext(QStringLiteral("update cadastrados set sorteio = ") + QStringLiteral("'0'") + QStringLiteral(" where evento  = ") + evento);
    DM->ExecutaSqlCommit(true, true, NomeFormularioFila, 0);

    // The count of the location's entries is still taken first, as the draw always has; the
    // positions below follow the rows actually read, which may differ from it.
    quni.setCommandtext(QStringLiteral("select count(*) from cadastrados where evento  = ") + evento);
    quni.Open();
    quni.Close();

    quni.setCommandtext(QStringLiteral("select Codigo from cadastrados where evento  = ") + evento);
    quni.Open();
    QList<int> codigos;
    for (; !quni.Eof(); quni.Next())
        codigos.append(quni.Fields(0).AsInteger());
    quni.Close();

    // Every row read gets a distinct position 1..N, N being the rows actually read (another
    // station may have added or removed entries since the count).
    const int n = static_cast<int>(codigos.size());
    Sorteados = QVector<int>(n, 0);
    aleatorio::semeiaPeloRelogio();
    for (int i = 0; i < n; ++i) {
        int r = 0;
        do {
            r = 1 + aleatorio::inteiro(n);
        } while (JaSorteado(r));
        Sorteados[i] = r;
    }

    // One prepared update for every row; the audit trail still shows each row's statement
    // with its values.
    DM->IniciaTransacao(9);
    DM->SQL.setCommandtext(QStringLiteral("update cadastrados set sorteio = ? where Codigo = ?"));
    for (int k = 0; k < n; ++k) {
        DM->SQL.Params(0).AsInteger(Sorteados[k]);
        DM->SQL.Params(1).AsInteger(codigos[k]);
        DM->InstrucaoDoLog = QStringLiteral("update cadastrados set sorteio = ") + QString::number(Sorteados[k]) +
                             QStringLiteral(" where Codigo = ") + QString::number(codigos[k]);
        DM->ExecutaSqlCommit(true, false, NomeFormularioFila, 0);
    }
    DM->ExecutaSqlCommit(false, true, NomeFormularioFila, 0);
    return true;
}

void TFrmFilaEventos::LimpalistadoEvento1Click()
{
    DM->IniciaTransacao(9);
    DM->SQL.setCommandtext(QStringLiteral("delete from cadastrados where evento = -1"));
    DM->ExecutaSqlCommit(true, true, QString(), 0);
    LimpaCartoes(false, this);
}
