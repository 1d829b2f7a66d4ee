// Court entry, court release and the draw beside other stations on the same club database,
// without a window: what another station changed meanwhile is never overwritten or doubled,
// rows it holds end in an outcome (never in a message of the data module or the program's
// end), and the audit trail shows each statement with its values.

#include "common/Permutacao.h"
#include "data/fila/EntradaQuadra.h"
#include "data/fila/QuadrasDoLocal.h"
#include "data/fila/SaidaQuadra.h"
#include "data/fila/SorteioFila.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ClubeDeFila.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h" // also the program's termination request the tests look at
#include "support/OutraEstacao.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using testing_support::ModuloDados;
using testing_support::OutraEstacao;

namespace {

// Runs court entry, court release and the draw against a club database and checks both the outcome
// returned and the rows left behind. A test calls inicia() first, which builds the module in `m`
// and seeds locations and courts, then adds queue entries and calls the operation under test. The
// other station is played either by executa(), whose change is in place before the operation
// starts, or by OutraEstacao, which keeps its changes uncommitted while the operation runs. Tests
// that loop over cases start a new module for each case and reset `m` at the end of it.
const QString kConfiguracao = QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\n");

// The module is started by inicia() and not by the fixture itself, because one test needs other
// settings and the looping tests need a new start for each case.
class FilaQuadras : public testing_support::ClubeDireto {
protected:
    // A club with locations and courts, started through the data module; `configuracao` is the
    // settings file.
    TDM &inicia(const QString &configuracao = kConfiguracao)
    {
        m = std::make_unique<ModuloDados>(GetParam());
        m->configura(configuracao);
        // The rows go in before m->inicia(), so the data module starts on a club that already has
        // them. They hold the edge cases: location 20 ended yesterday, location 30 has no courts,
        // court 102 has neither description nor capacity, and court 103 has capacity 0.
        for (const char *sql : {
                 "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (10, 'Tênis', 'T')",
                 "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO, FIM) values (20, 'Areia', 'T', current_date - 1)",
                 "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (30, 'Sem quadras', 'T')",
                 "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (101, 'Central', 1, 10, 4)",
                 "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (102, null, 2, 10, null)",
                 "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (103, 'Em reforma', 3, 10, 0)",
                 "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (201, 'Areia 1', 1, 20, 4)",
             })
            executa(QString::fromUtf8(sql));
        TDM &dm = m->inicia();
        // Drops the requests recorded during the start, so that the dialog checks in the tests
        // speak of the operation alone.
        m->dialogos.pedidos.clear();
        return dm;
    }
};

// Only builds the statement, so a case table can hold it and the test can run it at the right
// moment. TIPORESERVA 1 marks the occupation as open; a release turns it into 9. No SRFICHARESERVA
// row goes with it, which lets the tests expect that table to stay empty.
QString ocupacaoAberta(int quadra, int cota)
{
    return QStringLiteral("INSERT INTO SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                          "values (%1, %2, '000', current_date, 1, 0)")
        .arg(quadra)
        .arg(cota);
}

// Puts code and description into one text per court, so a single list comparison checks content,
// number and order: court 102 gives "102 Quadra: 2".
QStringList descricoes(const QList<QuadraDoLocal> &quadras)
{
    QStringList d;
    for (const QuadraDoLocal &q : quadras)
        d << QStringLiteral("%1 %2").arg(q.codigo).arg(q.descricao);
    return d;
}

// Makes the draw repeatable for the length of a scope. The seed source is shared by the whole
// program, so the destructor takes the constant out again even when the block is left early. It
// does not put back an earlier replacement, so two of these must not be nested.
struct SementeFixa {
    explicit SementeFixa(quint64 s) { permutacao::substituiSemente([s] { return s; }); }
    ~SementeFixa() { permutacao::substituiSemente({}); }
};

} // namespace

TEST_P(FilaQuadras, TheCourtsOfferedAreTheLocationsUsableOnesFreeFirst)
{
    TDM &dm = inicia();
    executa(ocupacaoAberta(102, 1019));
    executa(ocupacaoAberta(201, 1018)); // another location's court
    struct Caso {
        const char *nome;
        int evento;
        FiltroQuadras filtro;
        QStringList quadras;
    };
    // Court 102 has no description and is shown by its number, 2. Court 103, with capacity 0, is
    // in no list, while the null capacity of 102 does not exclude it. Location 20 still offers its
    // court although its end date was yesterday.
    const Caso casos[] = {
        {"all", 10, FiltroQuadras::Todas, {"101 Central", "102 Quadra: 2"}},
        {"free", 10, FiltroQuadras::Livres, {"101 Central"}},
        {"occupied", 10, FiltroQuadras::Ocupadas, {"102 Quadra: 2"}},
        {"another location", 20, FiltroQuadras::Ocupadas, {"201 Areia 1"}},
        {"no courts", 30, FiltroQuadras::Todas, {}},
    };
    for (const Caso &caso : casos) {
        // Adds the case name to a failure message; without it a failure in the loop would not tell
        // which case broke.
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(descricoes(quadrasDoLocal::Le(dm, caso.evento, caso.filtro)), caso.quadras);
    }
}

TEST_P(FilaQuadras, CourtEntryServesTheHeadTeamAndReleaseEndsItsGameBothLoggedWithTheirValues)
{
    TDM &dm = inicia();
    // A team text with a quote goes through as a value.
    const QString equipe = QStringLiteral("D'Ávila");
    const int a1 = entrada(10, 1001, equipe);
    const int a2 = entrada(10, 1002, equipe);
    entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"));
    entrada(20, 1004, equipe); // the same text in another location stays
    // The head of the queue is the team of the first entries, 1001 and 1002, with its category. A
    // location without entries gives an empty team, as the check for location 30 shows.
    const EquipeDaVez vez = entradaQuadra::LeEquipeDaVez(dm, 10);
    EXPECT_EQ(vez.categoria, QStringLiteral("DUPLA"));
    EXPECT_EQ(vez.equipe, equipe);
    EXPECT_TRUE(entradaQuadra::LeEquipeDaVez(dm, 30).equipe.isEmpty());

    const DesfechoFila entrou = entradaQuadra::Realiza(dm, 10, vez.equipe, 102);
    EXPECT_TRUE(entrou.gravado());
    EXPECT_TRUE(entrou.recusa.isEmpty());
    // The inner select sorts before list() joins the values, so the text can be compared. Entry
    // 1004 has the same team text but waits in location 20; it would show up here if the update
    // were not limited to the location.
    EXPECT_EQ(texto(QStringLiteral("select list(matricula) from (select matricula from cadastrados where PAGO = 'T' order by matricula)")),
              QStringLiteral("1001,1002"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRFICHARESERVA where ACOM1 = 102 and COTA in (1001, 1002)")), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where CODACOMODACAO = 102 and TIPORESERVA = 1")), 2);
    // One update per member is expected, each logged once with its code in place. The doubled
    // quotes are SQL escapes, so the logged text reads c.PAGO = 'T'. The comparison is exact: even
    // the two spaces after "where" count.
    for (int codigo : {a1, a2})
        EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA where cast(Instrucao as varchar(300)) = "
                                       "'update cadastrados c set c.PAGO = ''T'' where  c.PAGO = ''F'' and codigo = %1'")
                            .arg(codigo)),
                  1);

    // The occupations are grouped by court: one court is occupied, so there is one key, 102,
    // holding one item for each of the two members. The release takes this list back to know which
    // occupations it may close.
    const saidaQuadra::Ocupacoes ocupacoes = saidaQuadra::LeOcupacoes(dm);
    EXPECT_EQ(ocupacoes.size(), 1);
    ASSERT_EQ(ocupacoes.value(102).size(), 2);
    const DesfechoFila saiu = saidaQuadra::Realiza(dm, 102, ocupacoes.value(102));
    EXPECT_TRUE(saiu.gravado());
    // A release keeps the rows: the two occupations go from type 1 to type 9, and the entry's two
    // SRFICHARESERVA rows get their end time.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 9")), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRFICHARESERVA where HORAFIM is not null and CANCELAMENTO_INSCRICAO is not null")), 2);
    // The history is checked only when the data module reports that this database has it; the
    // query would fail on a missing table.
    if (dm.ExisteHistoricoFila) {
        EXPECT_EQ(conta(QStringLiteral("select count(*) from HISTORICO_FILA where QUADRA = 102 and SAIDA_QUADRA is not null")), 2);
    }
    // The data module told the operator nothing itself.
    EXPECT_TRUE(m->dialogos.textos().isEmpty());
}

// The order of steps is the point: the head team is read, the other station makes its change, and
// only then does Realiza run with the team read earlier. It has to check court and team again
// itself.
TEST_P(FilaQuadras, CourtEntryRecordsNothingWhenTheCourtOrTheTeamChangedSinceTheHeadWasRead)
{
    struct Caso {
        const char *nome;
        QString outraEstacao;
        QString recusa;
        int ocupacoes; // open occupation rows afterwards (the other station's)
        int esperando; // entries still waiting afterwards
    };
    const QString equipeFora =
        QStringLiteral("A equipe 7 não está mais na fila: outra estação já a chamou ou removeu. Nada foi registrado.");
    // Three entries wait at the start: two of team 7 and one of team 8. A taken court leaves all 3
    // waiting beside the other station's 1 occupation; when team 7 is served or removed elsewhere,
    // only the entry of team 8 is left, so 1.
    const Caso casos[] = {
        {"court taken", ocupacaoAberta(102, 1019),
         QStringLiteral("A quadra escolhida acaba de ser ocupada por outra estação. Nada foi registrado; escolha outra quadra."), 1, 3},
        {"team served", QStringLiteral("update cadastrados set PAGO = 'T' where equipe = '7'"), equipeFora, 0, 1},
        {"team removed", QStringLiteral("delete from cadastrados where equipe = '7'"), equipeFora, 0, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDM &dm = inicia();
        entrada(10, 1001, QStringLiteral("7"));
        entrada(10, 1002, QStringLiteral("7"));
        entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"));
        const EquipeDaVez vez = entradaQuadra::LeEquipeDaVez(dm, 10);
        executa(caso.outraEstacao);
        const DesfechoFila d = entradaQuadra::Realiza(dm, 10, vez.equipe, 102);

        EXPECT_EQ(d.estado, DesfechoEscrita::Recusado);
        EXPECT_EQ(d.recusa, caso.recusa);
        EXPECT_TRUE(m->dialogos.textos().isEmpty());
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRFICHARESERVA")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS")), caso.ocupacoes);
        // Team 7 is left out because in one case the other station itself marks it as served. What
        // must not happen is that team 8 is called in its place.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where PAGO = 'T' and equipe <> '7'")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where evento = 10 and PAGO = 'F'")), caso.esperando);
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        // Ends this module before the next case starts one: the assignment in inicia() builds the
        // new module before it destroys the old, so both would otherwise exist at once. `dm` must
        // not be used after this.
        m.reset();
    }
}

TEST_P(FilaQuadras, CourtReleaseClosesOnlyTheOccupationTheOperatorChose)
{
    struct Caso {
        const char *nome;
        QStringList outraEstacao;
        int abertasDepois;
    };
    // In the second case court 102 is open again, but for 1019. A release that looked only at the
    // court would end that game; the 1 open row expected afterwards shows that it was left alone.
    const Caso casos[] = {
        {"released elsewhere", {QStringLiteral("update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 102")}, 0},
        {"released and taken again",
         {QStringLiteral("update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 102"), ocupacaoAberta(102, 1019)}, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDM &dm = inicia();
        entrada(10, 1001, QStringLiteral("7"));
        entrada(10, 1002, QStringLiteral("7"));
        ASSERT_TRUE(entradaQuadra::Realiza(dm, 10, QStringLiteral("7"), 102).gravado());
        ASSERT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")), 2);

        // Read before the other station acts, so the list stands for what the operator had on
        // screen when choosing the court.
        const QList<int> vistas = saidaQuadra::LeOcupacoes(dm).value(102);
        for (const QString &sql : caso.outraEstacao)
            executa(sql);
        const DesfechoFila d = saidaQuadra::Realiza(dm, 102, vistas);
        EXPECT_EQ(d.estado, DesfechoEscrita::Recusado);
        EXPECT_EQ(d.recusa, QStringLiteral("A quadra escolhida já foi liberada ou ocupada por outra equipe em outra estação. "
                                           "Nada foi registrado."));
        EXPECT_TRUE(m->dialogos.textos().isEmpty());
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")), caso.abertasDepois);
        // The other station's statements touch only SRRESERVAS, so an end time here could come
        // only from the refused release.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRFICHARESERVA where HORAFIM is not null")), 0);
        m.reset();
    }
}

TEST_P(FilaQuadras, RowsHeldByAnotherStationEndInAConflictWithNothingWrittenThenGoThrough)
{
    // kConfiguracao ends with a line break inside [geral], so the added line becomes one more
    // setting of that section.
    TDM &dm = inicia(kConfiguracao + QStringLiteral("Espera bloqueio=1\r\n"));
    const int a = entrada(10, 1001, QStringLiteral("7"));
    entrada(10, 1002, QStringLiteral("7"));
    QVector<int> sorteados;
    {
        // The other station is changing the head team's first member and the location.
        OutraEstacao outra(m->clube);
        // Setting the name to itself changes no value but locks the row until confirma(). Court
        // entry meets this lock; the draw also meets the one on the location's row.
        outra.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(a));
        outra.executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = 10 with lock"));

        const DesfechoFila entrou = entradaQuadra::Realiza(dm, 10, QStringLiteral("7"), 102);
        EXPECT_EQ(entrou.estado, DesfechoEscrita::Conflito);
        EXPECT_TRUE(entrou.recusa.isEmpty());
        // A plain read is not held up by the other station's locks: it sees the last committed
        // state, in which nothing is drawn.
        EXPECT_FALSE(sorteioFila::JaSorteado(dm, 10));
        const DesfechoFila sorteio = sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos"));
        EXPECT_EQ(sorteio.estado, DesfechoEscrita::Conflito);

        // The caller tells the operator: the data module showed nothing.
        EXPECT_TRUE(m->dialogos.textos().isEmpty());
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        // These counts are taken before outra.confirma(), while the locks are still held, so they
        // show what the two failed attempts left: no occupation, both entries waiting with
        // position 0, and no draw recorded.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cadastrados where PAGO = 'F' and sorteio = 0")), 2);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from SORTEIOS")), 0);
        outra.confirma();
    }
    // Once the other station is done, the same operations go through.
    EXPECT_TRUE(entradaQuadra::Realiza(dm, 10, QStringLiteral("7"), 102).gravado());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SRRESERVAS where TIPORESERVA = 1")), 2);
    // Both entries were served by the court entry just above, yet the draw still numbers 2 rows:
    // being served does not take an entry out of the draw.
    EXPECT_TRUE(sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos")).gravado());
    EXPECT_EQ(sorteados.size(), 2);
    EXPECT_TRUE(m->dialogos.textos().isEmpty());
}

TEST_P(FilaQuadras, TheDrawNumbersTheTeamsInADrawnOrderOnceRecordsItsSeedAndLogsEachRow)
{
    TDM &dm = inicia();
    // Two teams whose members entered apart, and an entry without a team (a team of its own).
    const QStringList equipes = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("7"), QString(), QStringLiteral("8"),
                                 QStringLiteral("7")};
    QList<int> codigos;
    for (int i = 0; i < equipes.size(); ++i)
        codigos << entrada(10, 1001 + i, equipes[i]);
    entrada(20, 1010, QStringLiteral("20")); // another location keeps sorteio 0
    // The top bit is set, so the value does not fit a signed 64-bit integer. The check on SEMENTE
    // further down therefore also shows that the seed is kept as an unsigned number.
    const quint64 semente = 0xC0FFEE1234567890ull;
    QVector<int> sorteados;
    {
        SementeFixa fixa(semente);
        const DesfechoFila d = sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos"));
        EXPECT_TRUE(d.gravado());
        EXPECT_TRUE(d.recusa.isEmpty());
    }
    // The rows in entry order get the seed's positions: the teams in the seed's order, each
    // team's members one after the other.
    EXPECT_EQ(sorteados, permutacao::posicoesPorEquipe(equipes, semente));
    // Team 7 has entries 0, 2 and 5, team 8 has 1 and 4, and entry 3 stands alone. If the seed
    // gave the order 7, no team, 8, `sorteados` would be 1, 5, 2, 4, 6, 3: this list would read
    // 1,2,3 and the one for team 8 would read 5,6.
    EXPECT_EQ(texto(QStringLiteral("select list(sorteio) from (select sorteio from cadastrados where equipe = '7' order by codigo)")),
              QStringLiteral("%1,%2,%3").arg(sorteados[0]).arg(sorteados[0] + 1).arg(sorteados[0] + 2));
    EXPECT_EQ(texto(QStringLiteral("select list(sorteio) from (select sorteio from cadastrados where equipe = '8' order by codigo)")),
              QStringLiteral("%1,%2").arg(sorteados[1]).arg(sorteados[1] + 1));
    for (int k = 0; k < codigos.size(); ++k) {
        EXPECT_EQ(conta(QStringLiteral("select sorteio from cadastrados where codigo = %1").arg(codigos[k])), sorteados[k]);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA where cast(Instrucao as varchar(300)) = "
                                       "'update cadastrados set sorteio = %1 where Codigo = %2'")
                            .arg(sorteados[k])
                            .arg(codigos[k])),
                  1);
    }
    // Before the positions are written, one statement sets the whole location back to 0. It is
    // logged once, under the form name handed to Sorteia.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from log_SISTEMA where cast(Instrucao as varchar(300)) = "
                                   "'update cadastrados set sorteio = ''0'' where evento  = 10' and Formulario = 'FrmFilaEventos'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("select sorteio from cadastrados where evento = 20")), 0);
    EXPECT_EQ(texto(QStringLiteral("select SEMENTE from SORTEIOS where EVENTO = 10")), QString::number(semente));

    // Drawn once only: the read before says so, and so does the check inside the write group.
    EXPECT_TRUE(sorteioFila::JaSorteado(dm, 10));
    EXPECT_FALSE(sorteioFila::JaSorteado(dm, 20));
    // Called without asking JaSorteado first, so the refusal comes from Sorteia itself. The single
    // SORTEIOS row shows that the second attempt recorded no draw.
    const DesfechoFila outra = sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos"));
    EXPECT_EQ(outra.estado, DesfechoEscrita::Recusado);
    EXPECT_EQ(outra.recusa, QStringLiteral("Já foi realizado sorteio para estas inscrições"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from SORTEIOS")), 1);
    EXPECT_TRUE(m->dialogos.textos().isEmpty());
}

TEST_P(FilaQuadras, TheLocationsRowMakesADrawWaitForAnotherStationsDrawAndFindTheQueueDrawn)
{
    TDM &dm = inicia();
    for (int i = 1; i <= 4; ++i)
        entrada(10, 1000 + i, QString::number(i));
    DesfechoFila d;
    QVector<int> sorteados;
    {
        // Another station's draw holds the location while it writes its positions.
        OutraEstacao outra(m->clube);
        outra.executa(QStringLiteral("select CODIGO from EVENTOS where CODIGO = 10 with lock"));
        // Gives the positions in reverse: 1001 gets 5 - 1 = 4 and 1004 gets 5 - 4 = 1. A draw that
        // overwrote them would most likely leave another order than the 4,3,2,1 expected below. No
        // SORTEIOS row is written, so the refusal rests on the positions alone.
        outra.executa(QStringLiteral("update cadastrados set sorteio = 5 - (matricula - 1000) where evento = 10"));
        // The commit comes later, while Sorteia is already waiting for the location's row. The
        // draw must look for existing positions after it gets that row; a check made before the
        // wait would find none.
        outra.confirmaDaquiA(300);
        ASSERT_FALSE(sorteioFila::JaSorteado(dm, 10)); // not committed yet
        d = sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos"));
    }
    EXPECT_EQ(d.estado, DesfechoEscrita::Recusado);
    EXPECT_EQ(d.recusa, QStringLiteral("Já foi realizado sorteio para estas inscrições"));
    EXPECT_EQ(texto(QStringLiteral("select list(sorteio) from (select sorteio from cadastrados order by matricula)")),
              QStringLiteral("4,3,2,1"));
    EXPECT_FALSE(aplicacao::terminoSolicitado());
}

TEST_P(FilaQuadras, TheDrawCoversRowsAnotherStationAddsOrDeletesMeanwhile)
{
    struct Caso {
        const char *nome;
        bool acrescenta; // adds a row right after the count; otherwise deletes one while the draw waits for it
        QStringList posicoes; // the location's positions afterwards, in order
    };
    // Each case starts with three entries. One more gives positions 1 to 4 and one fewer gives 1
    // and 2; a draw that trusted its first count would leave a row at 0 or a gap.
    const Caso casos[] = {
        {"added after the count", true, {"1", "2", "3", "4"}},
        {"deleted while waited for", false, {"1", "2"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDM &dm = inicia();
        const int a = entrada(10, 1001, QStringLiteral("1"));
        entrada(10, 1002, QStringLiteral("2"));
        entrada(10, 1003, QStringLiteral("3"));
        QVector<int> sorteados;
        DesfechoFila d;
        if (caso.acrescenta) {
            bool inserido = false;
            // The hook runs when `quni` lands on a record, so the fourth entry arrives just after
            // the count has read 3. The flag is set before the insert, so a repeated scroll adds
            // no second row.
            dm.quni.AfterScroll = [&](TFDQueryLegado &q) {
                if (!inserido && q.commandtext().startsWith(QStringLiteral("select count(*) from cadastrados"))) {
                    inserido = true;
                    entrada(10, 1004, QStringLiteral("4"));
                }
            };
            d = sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos"));
            // The hook holds references to locals of this block and must be gone before they are.
            dm.quni.AfterScroll = nullptr;
            // Without this, a draw that no longer ran the count through `quni` would skip the
            // insert, and the case would not test what it is named for.
            ASSERT_TRUE(inserido);
        } else {
            OutraEstacao outra(m->clube);
            outra.executa(QStringLiteral("delete from cadastrados where codigo = %1").arg(a));
            outra.confirmaDaquiA(300);
            d = sorteioFila::Sorteia(dm, 10, sorteados, QStringLiteral("FrmFilaEventos"));
        }
        EXPECT_TRUE(d.gravado());
        EXPECT_TRUE(m->dialogos.textos().isEmpty());
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        // No seed is fixed here, so which entry gets which position is open. Sorting by position
        // checks only that the numbers run from 1 without gaps or repeats.
        const fb::ResultSet r = m->consultaClube(QStringLiteral("select sorteio from cadastrados where evento = 10 order by sorteio"));
        QStringList posicoes;
        for (const auto &linha : r.rows)
            posicoes << linha[0].toString();
        EXPECT_EQ(posicoes, caso.posicoes);
        m.reset();
    }
}

// TEST_P only defines the tests; this gives them the parameter that inicia() reads through
// GetParam().
INSTANTIATE_FOR_BACKENDS(FilaQuadras);
