// Removing and clearing queue entries through the data module alone, beside other stations:
// what another station served or removed is left and named, what it holds stays, a team goes
// wholly or not at all, and the audit trail shows each statement with its values.

#include "data/fila/LimpezaFila.h"
#include "data/fila/RemocaoFila.h"
#include "ClubeDeFila.h"

#include <gtest/gtest.h>

using testing_support::OutraEstacao;

namespace {

class RemocaoFila : public testing_support::ClubeDeFila {};

const QString kFormulario = QStringLiteral("FrmFilaEventos");

} // namespace

TEST_P(RemocaoFila, OneByOneLeavesWhatWasServedElsewhereAndWhatIsHeldAndRemovesTheRest)
{
    const int a = entrada(10, 1001, QStringLiteral("7"));
    const int b = entrada(10, 1003, QStringLiteral("8"));
    const int c = entrada(10, 1004, QStringLiteral("9"));
    const int d = entrada(10, 1005, QStringLiteral("9"));
    const int outroLocal = entrada(20, 1006, QStringLiteral("9"));
    executa(QStringLiteral("update cadastrados set PAGO = 'T' where codigo = %1").arg(b));
    QList<QPair<int, DesfechoEscrita>> ouvidas;
    remocaoFila::RemocaoUmaAUma r;
    {
        // Another station is changing `a`: it stays, waiting, past the repetitions.
        OutraEstacao outra(m->clube);
        outra.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(a));
        r = remocaoFila::RemoveCadaUma(*dm, 10, {d, a, b, c, outroLocal}, kFormulario,
                                       [&](int codigo, DesfechoEscrita desfecho) { ouvidas.append({codigo, desfecho}); });
        outra.confirma();
    }
    EXPECT_EQ(r.removidas, QList<int>({d, c}));
    EXPECT_EQ(r.foraDaFila, QList<int>({b, outroLocal}));
    EXPECT_TRUE(r.conflito);
    EXPECT_EQ(ouvidas, (QList<QPair<int, DesfechoEscrita>>{{d, DesfechoEscrita::Gravado},
                                                            {a, DesfechoEscrita::Conflito},
                                                            {b, DesfechoEscrita::Recusado},
                                                            {c, DesfechoEscrita::Gravado},
                                                            {outroLocal, DesfechoEscrita::Recusado}}));
    EXPECT_EQ(texto(QStringLiteral("select list(matricula) from (select matricula from cadastrados order by matricula)")),
              QStringLiteral("1001,1003,1006"));
    // The caller tells the conflict; the program goes on.
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    // Every deletion attempted is in the audit trail, in order: those undone because the entry
    // had left the queue too, so support reads what was tried.
    const QString apaga = QStringLiteral("delete from cadastrados  where evento = 10 and  codigo = %1 and PAGO = 'F'");
    EXPECT_EQ(auditadas(QStringLiteral("delete from cadastrados")),
              QStringList({apaga.arg(d), apaga.arg(b), apaga.arg(c), apaga.arg(outroLocal)}));

    // Once the other station is done, the held entry goes.
    EXPECT_TRUE(remocaoFila::RemoveSeAindaEspera(*dm, 10, a, kFormulario).gravado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where codigo = %1").arg(a)), 0);
}

TEST_P(RemocaoFila, AnEntryAnotherStationDeletesWhileThisOneWaitsForItIsRefusedNotAFailure)
{
    const int a = entrada(10, 1001, QStringLiteral("7"));
    const int b = entrada(10, 1002, QStringLiteral("8"));
    remocaoFila::RemocaoUmaAUma r;
    {
        OutraEstacao outra(m->clube);
        outra.executa(QStringLiteral("delete from cadastrados where codigo = %1").arg(a));
        outra.confirmaDaquiA(300);
        r = remocaoFila::RemoveCadaUma(*dm, 10, {a}, kFormulario);
    }
    EXPECT_TRUE(r.removidas.isEmpty());
    EXPECT_EQ(r.foraDaFila, QList<int>{a});
    EXPECT_FALSE(r.conflito);
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
    EXPECT_FALSE(aplicacao::terminoSolicitado());
    EXPECT_EQ(texto(QStringLiteral("select list(codigo) from cadastrados")), QString::number(b));
}

TEST_P(RemocaoFila, ATeamGoesWhollyOrNotAtAllAndWhatWasServedElsewhereIsNamed)
{
    const QList<int> equipe = {entrada(10, 1001, QStringLiteral("7")), entrada(10, 1002, QStringLiteral("7")),
                               entrada(10, 1003, QStringLiteral("7"))};
    const int outra = entrada(10, 1020, QStringLiteral("8"));
    {
        // Another station holds the last entry: the deletion of the first two is undone too.
        OutraEstacao estacao(m->clube);
        estacao.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(equipe[2]));
        const remocaoFila::RemocaoDeTodas r = remocaoFila::RemoveTodas(*dm, 10, equipe, kFormulario);
        EXPECT_EQ(r.desfecho.estado, DesfechoEscrita::Conflito);
        EXPECT_TRUE(r.foraDaFila.isEmpty());
        EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        estacao.confirma();
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados")), 4);
    // Each attempt (the conflict is tried again before giving up) left the two deletions it
    // ran, undone, in the audit trail.
    const QString apaga = QStringLiteral("delete from cadastrados  where evento = 10 and  codigo = %1 and PAGO = 'F'");
    const QStringList tentadas = auditadas(QStringLiteral("delete"));
    ASSERT_FALSE(tentadas.isEmpty());
    ASSERT_EQ(tentadas.size() % 2, 0);
    for (qsizetype i = 0; i < tentadas.size(); i += 2)
        EXPECT_EQ(tentadas.mid(i, 2), QStringList({apaga.arg(equipe[0]), apaga.arg(equipe[1])})) << i;

    // Meanwhile another station sent one of them to a court: it stays and is named; the rest go.
    executa(QStringLiteral("update cadastrados set PAGO = 'T' where codigo = %1").arg(equipe[1]));
    const remocaoFila::RemocaoDeTodas r = remocaoFila::RemoveTodas(*dm, 10, equipe, kFormulario);
    EXPECT_TRUE(r.desfecho.gravado());
    EXPECT_EQ(r.foraDaFila, QList<int>{equipe[1]});
    EXPECT_EQ(texto(QStringLiteral("select list(codigo) from (select codigo from cadastrados order by codigo)")),
              QStringLiteral("%1,%2").arg(equipe[1]).arg(outra));
    EXPECT_EQ(auditadas(QStringLiteral("delete")).mid(tentadas.size()),
              QStringList({apaga.arg(equipe[0]), apaga.arg(equipe[1]), apaga.arg(equipe[2])}));
    EXPECT_EQ(remocaoFila::TextoForaDaFila({QStringLiteral("5-SÓCIO 1"), QStringLiteral("6")}),
              QStringLiteral("Estas inscrições não estavam mais na fila (chamadas para a quadra ou removidas em outra estação) e não "
                             "foram removidas aqui:\r5-SÓCIO 1\r6"));
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

TEST_P(RemocaoFila, ClearingRemovesOnlyEntriesOfNoLocationAndATableHeldEndsInAConflict)
{
    entrada(-1, 1001, QStringLiteral("1"));
    const int semLocal = entrada(-1, 1002, QStringLiteral("1"));
    entrada(10, 1003, QStringLiteral("2"));
    {
        OutraEstacao outra(m->clube);
        outra.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(semLocal));
        EXPECT_EQ(limpezaFila::LimpaSemLocal(*dm).estado, DesfechoEscrita::Conflito);
        EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        outra.confirma();
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = -1")), 2);

    EXPECT_TRUE(limpezaFila::LimpaSemLocal(*dm).gravado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = -1")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = 10")), 1);
    EXPECT_EQ(auditadas(QStringLiteral("delete")), QStringList{QStringLiteral("delete from cadastrados where evento = -1")});
    EXPECT_TRUE(m->dialogos.pedidos.isEmpty());
}

INSTANTIATE_FOR_BACKENDS(RemocaoFila);
