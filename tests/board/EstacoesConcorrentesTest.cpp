// The board beside other stations working on the same club database: what another station
// changed between what the operator saw and what the operator confirms is never overwritten,
// never doubled, and never ends the program.

#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "components/USelecionaCOMBO.h"
#include "support/QuadroDeTeste.h"
#include "support/OutraEstacao.h"

#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using testing_support::OutraEstacao;
using testing_support::QuadroDeTeste;

namespace {

// Plays a second station against the board on one club database and checks what the operator is
// told and what is left in the tables. Each test seeds a queue, opens the board, lets the other
// station change or lock rows at a chosen moment, and then triggers a board operation. The change
// comes either from inside the answer to the court dialog, from plain statements run after the
// board has loaded, or from an OutraEstacao whose open transaction holds rows until it commits.
// This text is the one expected when an operation gives up on a held row.
const QString kConflito =
    QStringLiteral("Outra estação alterou estes dados ao mesmo tempo. Nada foi gravado; confira a fila e repita a operação.");

// Must be called before the click that opens the dialog, since the click does not return until the
// dialog is answered. The callback is the moment at which the other station can act between what
// the operator saw and what gets written.
void respondeQuadra(int codigo, std::function<void()> enquantoAberto)
{
    QuadroDeTeste::respondeQuadra(codigo, std::move(enquantoAberto));
}

// Takes the installed dialog answer away at the end of the scope, also when an ASSERT returns
// early. Declare it after the QuadroDeTeste: locals are destroyed in reverse order, so the answer,
// whose callback may refer to the board, goes first.
struct SemExecutor {
    ~SemExecutor() { dialogos::instalaExecutorModal({}); }
};

// Reads the first cell without checking for rows, so the query has to return one, as a count(*)
// does even over an empty table.
int conta(QuadroDeTeste &t, const QString &sql)
{
    return t.clube(sql).rows[0][0].toInt();
}

// TIPORESERVA 1 is what the tests here count as an open occupation; the other station's release
// sets it to 9.
QString ocupacaoAberta(int quadra, int cota)
{
    return QStringLiteral("INSERT INTO SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                          "values (%1, %2, '000', current_date, 1, 0)")
        .arg(quadra)
        .arg(cota);
}

} // namespace

// The refusals' cases run without a window in tests/data/fila; here, one of them through the
// dialog: the refusal is told and the board reloaded.
TEST(EstacoesConcorrentes, CourtEntryRecordsNothingWhenTheCourtOrTheTeamChangedWhileTheDialogWasOpen)
{
    struct Caso {
        const char *nome;
        QString outraEstacao;
        QString mensagem;
        int ocupacoes; // open occupation rows afterwards (the other station's)
        int cartoes;   // cards after the reload
    };
    const Caso casos[] = {
        {"team served", QStringLiteral("update cadastrados set PAGO = 'T' where equipe = '7'"),
         QStringLiteral("A equipe 7 não está mais na fila: outra estação já a chamou ou removeu. Nada foi registrado."), 0, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QuadroDeTeste t;
        t.entrada(10, 1001, QStringLiteral("7"));
        t.entrada(10, 1002, QStringLiteral("7"));
        t.entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"));
        TFrmFilaEventos &f = t.abre();
        t.seleciona(10);
        SemExecutor sem;
        // Team 7 is served after the click has offered it and before the choice is recorded, so
        // only a fresh check at recording time can notice.
        respondeQuadra(102, [&] { t.executaClube({caso.outraEstacao.toUtf8().constData()}); });
        f.RealizaEntradaClick();

        EXPECT_EQ(t.m.dialogos.textos(), QStringList{caso.mensagem});
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from SRFICHARESERVA")), 0);
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from SRRESERVAS")), caso.ocupacoes);
        // Team 8 is next in the queue and must not be called in place of the team that vanished.
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from cadastrados where PAGO = 'T' and equipe <> '7'")), 0);
        // Both rows of team 7 left the queue, so the one card is team 8's.
        EXPECT_EQ(t.cartoes().size(), caso.cartoes);
        EXPECT_FALSE(aplicacao::terminoSolicitado());
    }
}

// As for court entry: the cases run without a window in tests/data/fila, one of them here.
TEST(EstacoesConcorrentes, CourtExitClosesOnlyTheOccupationTheOperatorChose)
{
    struct Caso {
        const char *nome;
        QStringList outraEstacao;
        int abertasDepois;
    };
    const Caso casos[] = {
        {"released and taken again",
         {QStringLiteral("update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 102"), ocupacaoAberta(102, 1019)}, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QuadroDeTeste t;
        t.entrada(10, 1001, QStringLiteral("7"));
        t.entrada(10, 1002, QStringLiteral("7"));
        TFrmFilaEventos &f = t.abre();
        t.seleciona(10);
        SemExecutor sem;
        respondeQuadra(102, [] {});
        f.RealizaEntradaClick();
        // One open row per member of the team. The exit below needs this occupation to exist,
        // hence the ASSERT.
        ASSERT_EQ(conta(t, QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")), 2);

        // Both rows are closed and a new one is opened for 1019 on the same court while the exit
        // dialog is up. The court number still matches, but the occupation the operator chose is
        // gone.
        respondeQuadra(102, [&] {
            for (const QString &sql : caso.outraEstacao)
                t.executaClube({sql.toUtf8().constData()});
        });
        f.RegistraSadadeQuadra1Click();
        EXPECT_EQ(t.m.dialogos.textos(),
                  QStringList{QStringLiteral("A quadra escolhida já foi liberada ou ocupada por outra equipe em outra estação. "
                                             "Nada foi registrado.")});
        // The row left open is 1019's; closing by court number alone would bring the count to 0.
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")), caso.abertasDepois);
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from SRFICHARESERVA where HORAFIM is not null")), 0);
    }
}

TEST(EstacoesConcorrentes, RemovingMarkedCardsLeavesEntriesServedElsewhereAndNamesThem)
{
    QuadroDeTeste t;
    const int a = t.entrada(10, 1001, QStringLiteral("7"));
    const int b = t.entrada(10, 1003, QStringLiteral("8"));
    const int c = t.entrada(10, 1004, QStringLiteral("9"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    // Yellow is the mark that RemoveInscricoesSelecionadas goes by; c keeps its colour and so must
    // stay in the queue.
    t.cartao(a)->DefineCor(cores::clYellow);
    t.cartao(b)->DefineCor(cores::clYellow);
    // The board is not told of this, so the card of 1003 is still shown and marked when the
    // removal starts.
    t.executaClube({"update cadastrados set PAGO = 'T' where matricula = 1003"});
    t.executaClube({QStringLiteral("insert into SRFICHARESERVA (\"DATA\", DATA_INI, DATA_FIM, COTA, ACOM1, CODUSUARIO) "
                                   "values (current_date, current_date, current_date, 1003, 102, 0)")
                        .toUtf8()
                        .constData()});

    f.RemoveInscricoesSelecionadas();
    EXPECT_EQ(t.m.dialogos.textos(),
              QStringList{QStringLiteral("Estas inscrições não estavam mais na fila (chamadas para a quadra ou removidas em outra "
                                         "estação) e não foram removidas aqui:\r%1-SÓCIO 1003")
                              .arg(b)});
    // Only 1001 was deleted. The row of 1003 stays as a served entry, though its card goes, and
    // 1004 was never marked.
    EXPECT_EQ(t.clube(QStringLiteral("select list(matricula) from cadastrados")).rows[0][0].toString(), QStringLiteral("1003,1004"));
    EXPECT_EQ(t.cartoes().size(), 1);
    EXPECT_NE(t.cartao(c), nullptr);
}

TEST(EstacoesConcorrentes, RowsHeldByAnotherStationEndInAMessageAndNothingWrittenNotInTheProgramsEnd)
{
    QuadroDeTeste t;
    // The wait for locks has to be bounded here: the other station commits further down on this
    // same thread, so an operation that waited without limit would never return.
    t.m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\nEspera bloqueio=1\r\n"));
    const int a = t.entrada(10, 1001, QStringLiteral("7"));
    t.entrada(10, 1002, QStringLiteral("7"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    SemExecutor sem;
    {
        // The other station is changing the head team's first member and the location.
        OutraEstacao outra(t.m.clube);
        // Setting the name to itself alters no data, but the uncommitted update holds the row
        // against other writers.
        outra.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(a));
        // The with lock clause holds the location's row in the same way without writing to it,
        // until outra commits.
        outra.executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = 10 with lock"));

        respondeQuadra(102, [] {});
        f.RealizaEntradaClick();
        t.cartao(a)->DefineCor(cores::clYellow);
        f.RemoveInscricoesSelecionadas();
        ASSERT_NE(t.cartao(a), nullptr); // still waiting: the card stays, marked
        EXPECT_EQ(t.cartao(a)->Cor(), QColor(cores::clYellow));
        f.Inclui_Nome(true, 1009, QStringLiteral("SÓCIO 1009"), QStringLiteral("12"), QStringLiteral("DUPLA"), -1, &f);
        f.RealizaSorteio1Click();

        // One message for each operation tried: court entry, removal, adding a member and the
        // draw.
        EXPECT_EQ(t.m.dialogos.textos(), QStringList(4, kConflito));
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from SRRESERVAS")), 0);
        // Both entries are still waiting and undrawn, so neither the removal nor the draw left
        // part of its work behind.
        EXPECT_EQ(conta(t, QStringLiteral("select count(*) from cadastrados where PAGO = 'F' and sorteio = 0")), 2);
        outra.confirma();
    }
    // Once the other station is done, the same operations go through.
    t.m.dialogos.pedidos.clear();
    respondeQuadra(102, [] {});
    f.RealizaEntradaClick();
    // One row for each of the two members; the attempt that was turned away added none.
    EXPECT_EQ(conta(t, QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")), 2);
    f.Inclui_Nome(true, 1009, QStringLiteral("SÓCIO 1009"), QStringLiteral("12"), QStringLiteral("DUPLA"), -1, &f);
    EXPECT_EQ(conta(t, QStringLiteral("select count(*) from cadastrados where matricula = 1009")), 1);
    EXPECT_TRUE(t.m.dialogos.textos().isEmpty());
}

TEST(EstacoesConcorrentes, TheLocationsRowMakesDrawsOfOneLocationWaitForEachOther)
{
    QuadroDeTeste t;
    for (int i = 1; i <= 4; ++i)
        t.entrada(10, 1000 + i, QString::number(i));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);

    // Another station's draw holds the location while it writes its positions; this one's
    // draw waits for it and then finds the queue drawn.
    {
        OutraEstacao outra(t.m.clube);
        outra.executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = 10 with lock"));
        // Gives the reverse of the members' order: 1001 gets 5 - 1 = 4 and 1004 gets 5 - 4 = 1.
        outra.executa(QStringLiteral("update cadastrados set sorteio = 5 - (matricula - 1000) where evento = 10"));
        // The commit is arranged before the click, because the click keeps this thread waiting for
        // the lock and a commit written after it would come too late.
        outra.confirmaDaquiA(300);
        f.RealizaSorteio1Click();
    }
    EXPECT_EQ(t.m.dialogos.textos(), QStringList{QStringLiteral("Já foi realizado sorteio para estas inscrições")});
    // These are the other station's positions, untouched by this one. The inner query sorts by
    // member because list() promises no order of its own.
    EXPECT_EQ(t.clube(QStringLiteral("select list(sorteio) from (select sorteio from cadastrados order by matricula)")).rows[0][0].toString(),
              QStringLiteral("4,3,2,1"));

    // Two stations adding one member: see tests/data/fila/InscricaoMembroTest.cpp.
}

TEST(EstacoesConcorrentes, AnEntryAnotherStationDeletesWhileThisOneWaitsForItIsNoFailure)
{
    // The other station deletes the entry and commits while this station's statement waits
    // for the row: the server reports a row deleted under the waiting statement, which is
    // another station's change like any other.
    struct Caso {
        const char *nome;
        // The board is passed in rather than captured, as every case builds a new one.
        std::function<void(QuadroDeTeste &, TFrmFilaEventos &, int)> acao;
        // A function of the entry's code, which the message quotes and which is known only once
        // the entry has been inserted.
        std::function<QStringList(int)> mensagens;
        // Null where the order is left to chance and cannot be given beforehand.
        const char *sorteios; // draw positions afterwards, in the order of the members
    };
    const Caso casos[] = {
        {"removing the marked card",
         [](QuadroDeTeste &t, TFrmFilaEventos &f, int a) {
             t.cartao(a)->DefineCor(cores::clYellow);
             f.RemoveInscricoesSelecionadas();
         },
         [](int a) {
             return QStringList{QStringLiteral("Estas inscrições não estavam mais na fila (chamadas para a quadra ou removidas em "
                                               "outra estação) e não foram removidas aqui:\r%1-SÓCIO 1001")
                                    .arg(a)};
         },
         "0,0"},
        {"drawing the queue", [](QuadroDeTeste &, TFrmFilaEventos &f, int) { f.RealizaSorteio1Click(); },
         [](int) { return QStringList(); }, nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QuadroDeTeste t;
        const int a = t.entrada(10, 1001, QStringLiteral("7"));
        t.entrada(10, 1002, QStringLiteral("8"));
        t.entrada(10, 1003, QStringLiteral("9"));
        TFrmFilaEventos &f = t.abre();
        t.seleciona(10);
        {
            OutraEstacao outra(t.m.clube);
            outra.executa(QStringLiteral("delete from cadastrados where codigo = %1").arg(a));
            // The delete is still uncommitted when the action starts, so the action meets a held
            // row first and a deleted one after the commit.
            outra.confirmaDaquiA(300);
            caso.acao(t, f, a);
        }
        EXPECT_EQ(t.m.dialogos.textos(), caso.mensagens(a));
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        EXPECT_EQ(t.cartao(a), nullptr);
        EXPECT_EQ(t.cartoes().size(), 2);
        const QString sorteios =
            t.clube(QStringLiteral("select list(sorteio) from (select sorteio from cadastrados order by matricula)")).rows[0][0].toString();
        // Removal leaves the other two undrawn at 0. The draw must number just the two remaining
        // entries, so 1 and 2 in either order are right, while a gap or a 3 would mean the deleted
        // entry was counted.
        if (caso.sorteios)
            EXPECT_EQ(sorteios, QString::fromLatin1(caso.sorteios));
        else
            EXPECT_TRUE(sorteios == QStringLiteral("1,2") || sorteios == QStringLiteral("2,1")) << sorteios.toStdString();
    }
}
