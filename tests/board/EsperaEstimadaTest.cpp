// The board's cards tell their team's estimated wait, and the grid's tick moves it on.

#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"

#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;

namespace {

// Runs the board with a fixed clock, on the embedded engine and on a server, and reads the
// estimated wait from the cards' tooltips. SetUp builds a fresh board for each run; the test seeds
// two courts and three teams, then alternates between fixing the clock and calling
// AtualizaTemposQuadras, which brings the tooltips up to date.
class EsperaEstimadaQuadro : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            // An unconfigured server normally skips the run, but fails it where the environment
            // demands a server, so that missing coverage cannot pass unnoticed.
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
    }
    void TearDown() override
    {
        // The fixed time lives outside the fixture and would carry over into later tests. This
        // also runs after a skip, when t is still empty and reset does nothing.
        relogio::fixa(QDateTime());
        t.reset();
    }
    std::unique_ptr<QuadroDeTeste> t;
};

TEST_P(EsperaEstimadaQuadro, EachCardOfATeamTellsItsWaitAndTheTickMovesItOn)
{
    // Location 10: court 101 taken now by a game of unknown kind (the default hour), 102 free;
    // a "Sozinho" game lasts 40 minutes there.
    t->executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                     "values (101, 1020, '000', current_date, 1, 0)",
                     "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'Sozinho', 40)"});
    const int a1 = t->entrada(10, 1001, QStringLiteral("1"), QStringLiteral("Individual"), QStringLiteral("F"), 1);
    const int a2 = t->entrada(10, 1002, QStringLiteral("1"), QStringLiteral("Individual"), QStringLiteral("F"), 2);
    const int b = t->entrada(10, 1003, QStringLiteral("2"), QStringLiteral("Sozinho"), QStringLiteral("F"), 3);
    const int c = t->entrada(10, 1004, QStringLiteral("3"), QStringLiteral("Sozinho"), QStringLiteral("F"), 4);
    t->abre();
    t->seleciona(10);
    auto dica = [&](int codigo) {
        PainelClicavel *cartao = t->cartao(codigo);
        return cartao ? cartao->toolTip() : QStringLiteral("<sem cartão>");
    };
    QDateTime inicio;
    // The start is taken from the board itself, so the times fixed below are exact offsets from
    // the value it counts from. If court 101 is not shown, inicio stays invalid and the test
    // stops.
    for (const SituacaoQuadra &q : t->quadro->QuadrasMostradas())
        if (q.codigo == 101)
            inicio = q.ocupacao;
    ASSERT_TRUE(inicio.isValid());

    relogio::fixa(inicio.addSecs(15 * 60));
    t->quadro->AtualizaTemposQuadras();
    EXPECT_EQ(dica(a1), QStringLiteral("Espera estimada: agora"));
    EXPECT_EQ(dica(a2), QStringLiteral("Espera estimada: agora"));
    // Team 1 takes the free court 102, so team 2 needs 101: 60 - 15 = 45 minutes.
    EXPECT_EQ(dica(b), QStringLiteral("Espera estimada: ≈ 45 min"));
    // After the game on 101, or after "Individual" (the default hour) on 102: the earlier.
    EXPECT_EQ(dica(c), QStringLiteral("Espera estimada: ≈ 1 h 00 min"));

    relogio::fixa(inicio.addSecs(40 * 60));
    t->quadro->AtualizaTemposQuadras();
    // Now 60 - 40 = 20 minutes remain on 101. Team 3 still waits an hour, as both courts come free
    // then: 20 + 40 on 101, and 60 on 102.
    EXPECT_EQ(dica(b), QStringLiteral("Espera estimada: ≈ 20 min"));
    EXPECT_EQ(dica(c), QStringLiteral("Espera estimada: ≈ 1 h 00 min"));
}

INSTANTIATE_TEST_SUITE_P(Backends, EsperaEstimadaQuadro, ::testing::Values(Backend::Embedded, Backend::Server),
                         testing_support::backendParamName);

} // namespace
