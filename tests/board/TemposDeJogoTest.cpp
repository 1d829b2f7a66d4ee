// Play-time limits on the board: "Tempos de jogo" writes a location's limits for every station,
// and the court grid shows each game's time played and time left, highlighted once over, with
// the clock moving on between reloads.

#include "common/Aleatorio.h"
#include "common/ui/Cores.h"
#include "common/ui/Dialogos.h"
#include "data/RecargaAoVivo.h"
#include "board/UTemposDeJogo.h"
#include "support/EsperaEventos.h"
#include "support/QuadroDeTeste.h"

#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;
using testing_support::deixaCorrer;
using testing_support::esperaAte;

namespace {

QDateTime hoje(int hora, int minuto)
{
    return QDateTime(QDate::currentDate(), QTime(hora, minuto));
}

struct Restaura {
    ~Restaura()
    {
        dialogos::instalaExecutorModal({});
        relogio::fixa(QDateTime());
    }
};

class TemposDeJogoTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Server && !testing_support::serverAvailable()) {
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        t = std::make_unique<QuadroDeTeste>(GetParam());
        t->executaClube({"insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (104, 'Quadra 4', 4, 10, 2)",
                         "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (105, 'Quadra 5', 5, 10, 1)"});
    }
    void TearDown() override { t.reset(); }

    // A team of one registered at the board and sent to `quadra`, as the operator does it.
    void joga(int evento, int matricula, const QString &categoria, int quadra)
    {
        TFrmFilaEventos &f = *t->quadro;
        if (f.evento_selecionado != evento)
            t->seleciona(evento);
        f.Inclui_Nome(true, matricula, QStringLiteral("SÓCIO %1").arg(matricula), QString::number(matricula), categoria, -1, &f);
        QuadroDeTeste::respondeQuadra(quadra, [] {});
        f.RealizaEntradaClick();
        dialogos::instalaExecutorModal({});
    }
    // Moves the start of the game on `quadra` to `inicio` today.
    void comecouAs(int quadra, QTime inicio)
    {
        const QString instante = QStringLiteral("current_date + time '%1'").arg(inicio.toString(QStringLiteral("HH:mm:ss")));
        t->executaClube({QStringLiteral("update SRRESERVAS set MODIFICACAO = %1 where CODACOMODACAO = %2 and TIPORESERVA = 1")
                             .arg(instante)
                             .arg(quadra)
                             .toUtf8()
                             .constData(),
                         QStringLiteral("update HISTORICO_FILA set ENTRADA_QUADRA = %1 where QUADRA = %2 and SAIDA_QUADRA is null")
                             .arg(instante)
                             .arg(quadra)
                             .toUtf8()
                             .constData()});
    }
    // Location 10 limits DUPLA to 60 min and Individual to 45, Sozinho not at all; location
    // 20 has no limits. Games started today: Central (DUPLA) 10:00, Quadra 4 (Individual)
    // 09:30, Quadra 5 (Sozinho) 10:10, Areia 1 (DUPLA, location 20) 10:00; Quadra: 2 free.
    void preparaJogos()
    {
        t->executaClube({"insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'DUPLA', 60)",
                         "insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (10, 'Individual', 45)"});
        t->abre();
        joga(10, 1001, QStringLiteral("DUPLA"), 101);
        joga(10, 1002, QStringLiteral("Individual"), 104);
        joga(10, 1003, QStringLiteral("Sozinho"), 105);
        joga(20, 1004, QStringLiteral("DUPLA"), 201);
        comecouAs(101, QTime(10, 0));
        comecouAs(104, QTime(9, 30));
        comecouAs(105, QTime(10, 10));
        comecouAs(201, QTime(10, 0));
        deixaCorrer(); // the reloads the updates announce
    }
    QTableWidgetItem *situacao(const QString &quadra)
    {
        QTableWidget *g = t->quadro->sg1;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->item(0, c) && g->item(0, c)->text() == quadra)
                return g->item(1, c);
        return nullptr;
    }
    bool destacada(const QString &quadra)
    {
        QTableWidgetItem *i = situacao(quadra);
        return i && i->background().color() == cores::clRed && i->background().style() != Qt::NoBrush &&
               i->foreground().color() == cores::clWhite;
    }
    // The status row is tall enough for its lines and the frame shows both rows whole.
    void esperaGradeLegivel(int linhas)
    {
        QTableWidget *g = t->quadro->sg1;
        QCoreApplication::processEvents(); // the frame's new height laid out
        EXPECT_GE(g->rowHeight(1), linhas * g->fontMetrics().lineSpacing());
        EXPECT_LE(g->rowHeight(0) + g->rowHeight(1), g->viewport()->height());
    }

    Restaura restaura;
    std::unique_ptr<QuadroDeTeste> t;
};

TEST_P(TemposDeJogoTest, TheDialogWritesTheLocationsLimitsThatAnotherStationsBoardShows)
{
    TFrmFilaEventos &f = t->abre();
    joga(10, 1001, QStringLiteral("DUPLA"), 101);
    auto limites = [&] {
        QStringList l;
        for (const auto &linha : t->clube(QStringLiteral("select EVENTO, CATEGORIA, MINUTOS from LIMITES_TEMPO_JOGO "
                                                          "order by EVENTO, CATEGORIA"))
                                     .rows)
            l << QStringLiteral("%1 %2 %3").arg(linha[0].toInt()).arg(linha[1].toString().trimmed()).arg(linha[2].toInt());
        return l;
    };
    // What the dialog showed when opened, as kind=text of its spin box.
    QStringList mostrado;
    auto abreComo = [&](std::function<void(TFrmTemposDeJogo &)> preenche, bool confirma) {
        mostrado.clear();
        int aberturas = 0;
        dialogos::instalaExecutorModal([&](QDialog *d) {
            auto *dialogo = qobject_cast<TFrmTemposDeJogo *>(d);
            if (!dialogo)
                return int(QDialog::Rejected);
            ++aberturas;
            EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Tempos de jogo"));
            for (const QString &tipo : {QStringLiteral("DUPLA"), QStringLiteral("Individual"), QStringLiteral("Sozinho")})
                mostrado << tipo + QLatin1Char('=') + dialogo->Minutos(tipo)->text();
            preenche(*dialogo);
            (confirma ? dialogo->btnOk : dialogo->btnCancela)->click();
            return dialogo->result();
        });
        t->quadro->TemposDeJogo1->trigger(); // the board open at the time
        dialogos::instalaExecutorModal({});
        return aberturas;
    };

    // Without a location chosen there is nothing to edit.
    f.Panel2Click();
    EXPECT_EQ(abreComo([](TFrmTemposDeJogo &) {}, true), 0);
    t->seleciona(10);

    ASSERT_EQ(abreComo(
                  [](TFrmTemposDeJogo &d) {
                      d.Minutos(QStringLiteral("DUPLA"))->setValue(60);
                      d.Minutos(QStringLiteral("Sozinho"))->setValue(15);
                  },
                  true),
              1);
    EXPECT_EQ(mostrado, QStringList({"DUPLA=sem limite", "Individual=sem limite", "Sozinho=sem limite"}));
    EXPECT_EQ(limites(), QStringList({"10 DUPLA 60", "10 Sozinho 15"}));
    // The board shows the new limit at once.
    ASSERT_NE(situacao(QStringLiteral("Central")), nullptr);
    EXPECT_TRUE(situacao(QStringLiteral("Central"))->text().startsWith(QStringLiteral("Início ")));

    // Cancelar writes nothing, whatever was typed.
    abreComo([](TFrmTemposDeJogo &d) { d.Minutos(QStringLiteral("DUPLA"))->setValue(90); }, false);
    EXPECT_EQ(mostrado, QStringList({"DUPLA=60 min", "Individual=sem limite", "Sozinho=15 min"}));
    EXPECT_EQ(limites(), QStringList({"10 DUPLA 60", "10 Sozinho 15"}));

    // Back to 0 takes a kind's limit away; another location keeps its own.
    t->executaClube({"insert into LIMITES_TEMPO_JOGO (EVENTO, CATEGORIA, MINUTOS) values (20, 'DUPLA', 20)"});
    abreComo(
        [](TFrmTemposDeJogo &d) {
            d.Minutos(QStringLiteral("Sozinho"))->setValue(0);
            d.Minutos(QStringLiteral("Individual"))->setValue(45);
        },
        true);
    EXPECT_EQ(limites(), QStringList({"10 DUPLA 60", "10 Individual 45", "20 DUPLA 20"}));

    // Another station's board, started on the same club database, works with those limits.
    relogio::fixa(hoje(10, 40));
    comecouAs(101, QTime(10, 0));
    t->quadro.reset();
    t->abre();
    t->seleciona(10);
    EXPECT_EQ(situacao(QStringLiteral("Central"))->text(), QStringLiteral("Início 10:00\nJogando 0:40\nRestam 0:20"));
    abreComo([](TFrmTemposDeJogo &) {}, false);
    EXPECT_EQ(mostrado, QStringList({"DUPLA=60 min", "Individual=45 min", "Sozinho=sem limite"}));

    // A limit changed at another station reaches this board without a click.
    ASSERT_TRUE(esperaAte([&] { return t->quadro->Recarga()->Ouvindo(); }));
    t->executaClube({"update LIMITES_TEMPO_JOGO set MINUTOS = 30 where EVENTO = 10 and CATEGORIA = 'DUPLA'"});
    EXPECT_TRUE(esperaAte([&] {
        return situacao(QStringLiteral("Central"))->text() == QStringLiteral("Início 10:00\nJogando 0:40\nExcedido 0:10");
    }));
    EXPECT_TRUE(destacada(QStringLiteral("Central")));
}

TEST_P(TemposDeJogoTest, TheCourtGridShowsTimeLeftOrOvertimeWhereTheLocationLimitsTheGame)
{
    preparaJogos();
    relogio::fixa(hoje(10, 35));
    t->seleciona(10);

    struct Caso {
        const char *nome;
        QString quadra;
        QString texto;
        bool destacada;
    };
    const Caso casos[] = {
        {"within the limit", "Central", "Início 10:00\nJogando 0:35\nRestam 0:25", false},
        {"over the limit", "Quadra 4", "Início 09:30\nJogando 1:05\nExcedido 0:20", true},
        {"a kind without a limit", "Quadra 5", "10:10", false},
        {"a free court", "Quadra: 2", "LIVRE", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTableWidgetItem *item = situacao(c.quadra);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), c.texto);
        EXPECT_EQ(destacada(c.quadra), c.destacada);
    }
    esperaGradeLegivel(3);
    const int alturaComTempos = t->quadro->GroupBox1->height();

    // A location without limits (location 10's do not reach it) shows what the board always showed, at the
    // board's designed size.
    t->seleciona(20);
    EXPECT_EQ(situacao(QStringLiteral("Areia 1"))->text(), QStringLiteral("10:00"));
    EXPECT_FALSE(destacada(QStringLiteral("Areia 1")));
    EXPECT_EQ(t->quadro->GroupBox1->height(), 88);
    EXPECT_LT(t->quadro->GroupBox1->height(), alturaComTempos);
    esperaGradeLegivel(1);
}

TEST_P(TemposDeJogoTest, TheClockMovesTheGridOnWithoutReadingTheDatabase)
{
    preparaJogos();
    relogio::fixa(hoje(10, 35));
    t->seleciona(10);
    TFrmFilaEventos &f = *t->quadro;
    ASSERT_EQ(situacao(QStringLiteral("Central"))->text(), QStringLiteral("Início 10:00\nJogando 0:35\nRestam 0:25"));
    EXPECT_TRUE(f.TimerTempoQuadras->isActive());
    EXPECT_EQ(f.TimerTempoQuadras->interval(), 30000);

    // The board stops listening and the court is released elsewhere: only a read would show it.
    f.Recarga()->Para();
    t->executaClube({"update SRRESERVAS set TIPORESERVA = 9 where CODACOMODACAO = 101"});
    deixaCorrer();
    relogio::fixa(hoje(11, 5));
    f.TimerTempoQuadras->setInterval(1);
    ASSERT_TRUE(esperaAte([&] { return situacao(QStringLiteral("Central"))->text().contains(QStringLiteral("Excedido")); }));
    EXPECT_EQ(situacao(QStringLiteral("Central"))->text(), QStringLiteral("Início 10:00\nJogando 1:05\nExcedido 0:05"));
    EXPECT_TRUE(destacada(QStringLiteral("Central")));
    EXPECT_EQ(situacao(QStringLiteral("Quadra 4"))->text(), QStringLiteral("Início 09:30\nJogando 1:35\nExcedido 0:50"));
    EXPECT_EQ(situacao(QStringLiteral("Quadra 5"))->text(), QStringLiteral("10:10"));

    // Closing the queue stops the clock.
    f.Panel2Click();
    EXPECT_FALSE(f.TimerTempoQuadras->isActive());
}

INSTANTIATE_TEST_SUITE_P(Backends, TemposDeJogoTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend> &info) { return testing_support::backendName(info.param); });

} // namespace
