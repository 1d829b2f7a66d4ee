// The board follows the location it shows when another station changes it: entries added or
// removed, courts entered or released, without a click; it waits while a dialog is open and
// keeps the operator's marks.

#include "common/ui/Cores.h"
#include "data/LeitorFila.h"
#include "data/RecargaAoVivo.h"
#include "data/UDM.h"
#include "support/DatabaseTest.h"
#include "support/EsperaEventos.h"
#include "support/QuadroDeTeste.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using testing_support::deixaCorrer;
using testing_support::esperaAte;

namespace {

class RecargaAoVivoTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
        primeira = t->entrada(10, 1001, QStringLiteral("1"));
        segunda = t->entrada(10, 1002, QStringLiteral("1"));
        t->abre();
        t->seleciona(10);
        ASSERT_TRUE(t->cartao(primeira) && t->cartao(segunda));
        ASSERT_TRUE(esperaAte([&] { return t->quadro->Recarga()->Ouvindo(); }));
        deixaCorrer(); // the new request's first callback
    }
    void TearDown() override { t.reset(); }

    std::unique_ptr<QuadroDeTeste> t;
    int primeira = 0;
    int segunda = 0;
};

TEST_P(RecargaAoVivoTest, ShowsOtherStationsChangesOfItsLocationAndKeepsMarks)
{
    t->quadro->MarcaCartao(t->cartao(primeira));
    PainelClicavel *marcado = t->cartao(primeira);
    ASSERT_EQ(marcado->Cor(), cores::clYellow);

    const int nova = t->entrada(10, 1003, QStringLiteral("2"));
    ASSERT_TRUE(esperaAte([&] { return t->cartao(nova) != nullptr; })) << "entry added elsewhere";
    EXPECT_EQ(t->cartao(primeira), marcado) << "the card stays, not rebuilt";
    EXPECT_EQ(marcado->Cor(), cores::clYellow) << "the operator's mark stays";

    t->executaClube({QStringLiteral("delete from cadastrados where codigo = %1").arg(segunda).toUtf8().constData()});
    ASSERT_TRUE(esperaAte([&] { return t->cartao(segunda) == nullptr; })) << "entry removed elsewhere";

    // Another location's change does not rebuild this board's cards.
    const int outroLocal = t->entrada(20, 1004, QStringLiteral("1"));
    deixaCorrer();
    EXPECT_EQ(t->cartao(outroLocal), nullptr);

    // A court entered elsewhere, then released.
    // The grid lists free courts first: find the court by its name.
    auto quadraCentral = [&] {
        QTableWidget *g = t->quadro->sg1;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->item(0, c) && g->item(0, c)->text() == QStringLiteral("Central"))
                return g->item(1, c) ? g->item(1, c)->text() : QString();
        return QString();
    };
    ASSERT_EQ(quadraCentral(), QStringLiteral("LIVRE"));
    t->executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA) "
                     "values (101, 1003, 'DUPLA', current_date, 1)"});
    ASSERT_TRUE(esperaAte([&] { return quadraCentral() != QStringLiteral("LIVRE"); })) << "court entered elsewhere";
    t->executaClube({"update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 101"});
    ASSERT_TRUE(esperaAte([&] { return quadraCentral() == QStringLiteral("LIVRE"); })) << "court released elsewhere";
}

TEST_P(RecargaAoVivoTest, WaitsWhileADialogIsOpenThenReloadsOnce)
{
    QDialog dialogo(t->quadro.get());
    dialogo.setModal(true);
    dialogo.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialogo);

    const int nova = t->entrada(10, 1003, QStringLiteral("2"));
    const int outra = t->entrada(10, 1004, QStringLiteral("3"));
    deixaCorrer(800);
    EXPECT_EQ(t->cartao(nova), nullptr) << "no reload under an open dialog";
    EXPECT_TRUE(t->quadro->Recarga()->Pendente());

    dialogo.hide();
    ASSERT_TRUE(esperaAte([&] { return t->cartao(nova) && t->cartao(outra); }));
    EXPECT_FALSE(t->quadro->Recarga()->Pendente());
}

TEST_P(RecargaAoVivoTest, FollowsTheChosenLocationOnly)
{
    t->quadro->Panel2Click(); // closes the queue: nothing followed
    EXPECT_FALSE(t->quadro->Recarga()->Ouvindo());
    t->entrada(10, 1003, QStringLiteral("2"));
    deixaCorrer();
    EXPECT_TRUE(t->cartoes().isEmpty());

    t->seleciona(20);
    ASSERT_TRUE(esperaAte([&] { return t->quadro->Recarga()->Ouvindo(); }));
    deixaCorrer();
    const int areia = t->entrada(20, 1005, QStringLiteral("1"));
    ASSERT_TRUE(esperaAte([&] { return t->cartao(areia) != nullptr; }));
}

// A busy club: another station commits every few tens of milliseconds (entries in, one out, a
// court taken). The board does not read the queue once per commit, and when the burst ends it
// shows the queue and courts as the database holds them.
TEST_P(RecargaAoVivoTest, ABurstOfOtherStationsCommitsIsReadTogetherAndEndsAsTheDatabase)
{
    const int antes = t->quadro->Recarga()->Feitas();
    int commits = 0;
    auto pausa = [] { deixaCorrer(25); };
    for (int i = 0; i < 8; ++i) {
        t->entrada(10, 1003 + i % 3, QStringLiteral("r%1").arg(i));
        ++commits;
        pausa();
    }
    t->executaClube({QStringLiteral("delete from cadastrados where codigo = %1").arg(primeira).toUtf8().constData()});
    ++commits;
    pausa();
    t->executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA) "
                     "values (101, 1003, 'DUPLA', current_date, 1)"});
    ++commits;
    const int ultima = t->entrada(10, 1005, QStringLiteral("fim"));
    ++commits;

    // What the database holds, read apart from the board.
    const FilaDoLocal banco = leitorFila::Le(*DM, 10);
    auto mostraOBanco = [&] {
        QList<PainelClicavel *> cartoes = t->cartoes();
        if (cartoes.size() != banco.entradas.size())
            return false;
        std::sort(cartoes.begin(), cartoes.end(), [](const PainelClicavel *a, const PainelClicavel *b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        for (qsizetype i = 0; i < cartoes.size(); ++i)
            if (cartoes[i]->Tag != banco.entradas[i].codigo)
                return false;
        return t->quadro->MostraAsQuadras(banco);
    };
    ASSERT_TRUE(esperaAte(mostraOBanco)) << "the board ends as the database";
    EXPECT_NE(t->cartao(ultima), nullptr);
    EXPECT_EQ(t->cartao(primeira), nullptr);
    const int recargas = t->quadro->Recarga()->Feitas() - antes;
    EXPECT_GE(recargas, 1);
    EXPECT_LE(recargas, commits / 2) << "one read for several commits, not one each";
    deixaCorrer(TFrmFilaEventos::PrazoRecargaMs + 200);
    EXPECT_FALSE(t->quadro->Recarga()->Pendente());
    EXPECT_TRUE(mostraOBanco());
}

// Between reads the board waits the least interval while reads are quick, longer as they slow
// down, and never so long that a change announced just after a read began takes more than
// the deadline to show.
TEST(IntervaloRecargaTest, GrowsWithTheLastReadWithinTheDeadline)
{
    struct Caso {
        int leituraMs, minimoMs, prazoMs, esperado;
    };
    const Caso casos[] = {
        {0, 300, 1000, 300},    // no read yet
        {20, 300, 1000, 300},   // a quiet club
        {75, 300, 1000, 300},   // the last read that keeps the least interval
        {150, 300, 1000, 600},  // four times the read
        {200, 300, 1000, 800},  // the deadline's bound: 800 + 200
        {250, 300, 1000, 750},  // past it, the deadline bounds the interval
        {800, 300, 1000, 300},  // never below the least interval
        {150, 0, 1000, 0},      // no interval set
        {150, 300, 300, 300},   // a deadline no longer than the least: fixed
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RecargaAoVivo::IntervaloApos(c.leituraMs, c.minimoMs, c.prazoMs), c.esperado)
            << c.leituraMs << " ms read, least " << c.minimoMs << ", deadline " << c.prazoMs;
}

// The length that counts is the live reload's own, measured: a slow one keeps the next away.
TEST(IntervaloRecargaTest, ASlowReloadDelaysTheNextByItsMeasuredLength)
{
    QElapsedTimer relogio;
    QList<qint64> inicios;
    RecargaAoVivo recarga(
        [&] {
            inicios.append(relogio.elapsed());
            QThread::msleep(150);
        },
        [] { return false; });
    recarga.DefineIntervalo(300, 1000);
    relogio.start();
    recarga.Pede();
    ASSERT_EQ(recarga.Feitas(), 1);
    const int primeiraMs = recarga.UltimaLeituraMs();
    EXPECT_GE(primeiraMs, 150);
    const int intervalo = recarga.IntervaloAtual();
    EXPECT_EQ(intervalo, RecargaAoVivo::IntervaloApos(primeiraMs, 300, 1000));
    recarga.Pede();
    ASSERT_TRUE(esperaAte([&] { return recarga.Feitas() == 2; }));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(inicios[1] - inicios[0], intervalo * 95 / 100);
    if (primeiraMs <= 400) {
        EXPECT_GE(intervalo, 600) << "not the least interval after a 150 ms read";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecargaAoVivoTest,
                         ::testing::Values(Backend::Embedded, Backend::Server), testing_support::backendParamName);

} // namespace
