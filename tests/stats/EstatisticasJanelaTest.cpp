// "Estatísticas" from the board's administrative menu: the selected location's window with
// its tabs filled, and each tab's picture and CSV saved where the operator chose.

#include "common/Csv.h"
#include "common/ui/Dialogos.h"
#include "stats/UEstatisticas.h"
#include "support/EsperaEventos.h"
#include "support/QuadroDeTeste.h"
#include "data/TabelasEstatisticas.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStandardPaths>
#include <QImage>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

namespace {

// A game of `jogadores` entries that went on court `dias` days ago at `hora`.
void jogo(QuadroDeTeste &t, int &inscricao, int evento, int quadra, int dias, int hora, int minutos, int limite,
          const QString &categoria, int jogadores)
{
    // All times of a game hang on this moment, a full hour on a day counted back from today, so
    // the expected dates move with the calendar.
    const QDateTime inicio(QDate::currentDate().addDays(-dias), QTime(hora, 0));
    TFDQueryLegado q(&t.m.clubeDireto());
    q.setCommandtext(QStringLiteral("insert into HISTORICO_FILA (INSCRICAO, EVENTO, CATEGORIA, ENTRADA_FILA, QUADRA,"
                                    " ENTRADA_QUADRA, SAIDA_QUADRA, LIMITE_MINUTOS) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Each player gets a row of their own, while the window counts the rows as one game. The
    // counter is the caller's and grows before use, so numbers stay unique across calls: from
    // 5000, four players get 5001 to 5004.
    for (int j = 0; j < jogadores; ++j) {
        q.Params(0).AsInteger(++inscricao);
        q.Params(1).AsInteger(evento);
        q.Params(2).AsString(categoria);
        // Player j joined the queue 5 + j minutes before the game, so four players waited 5, 6, 7
        // and 8 minutes.
        q.Params(3).AsDateTime(inicio.addSecs(-60 * (5 + j)));
        q.Params(4).AsInteger(quadra);
        q.Params(5).AsDateTime(inicio);
        q.Params(6).AsDateTime(inicio.addSecs(60 * minutos));
        // A limit of 0 is stored as null, meaning a game without a limit.
        if (limite)
            q.Params(7).AsInteger(limite);
        else
            q.Params(7).Clear();
        q.ExecSQL();
    }
}

QStringList linhaDaGrade(QTableWidget *g, int linha)
{
    // The row must exist and have an item in each column, because the text is read straight from
    // the item.
    QStringList l;
    for (int c = 0; c < g->columnCount(); ++c)
        l << g->item(linha, c)->text();
    return l;
}

// The window as it opens on the last 30 days, its two saves, and a shorter period.
void examina(TFrmEstatisticas *w)
{
    w->resize(900, 700);
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Estatísticas"));
    EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("lblLocal"))->text().endsWith(QStringLiteral("Tênis")));
    // Both ends count, so 29 days back plus today makes the 30 days.
    EXPECT_EQ(w->dtDe->date(), QDate::currentDate().addDays(-29));
    EXPECT_EQ(w->dtAte->date(), QDate::currentDate());
    EXPECT_EQ(w->abas->count(), int(TFrmEstatisticas::NumeroDeAbas));

    // Of the four games inserted, the one 40 days old and the one at the other location are left
    // out.
    EXPECT_EQ(w->Dados().jogos, 2);
    EXPECT_EQ(w->Grade(TFrmEstatisticas::Ocupacao)->rowCount(), 24);
    QTableWidget *jogos = w->Grade(TFrmEstatisticas::JogosPorDia);
    // A fatal check, because row 28 is read next.
    ASSERT_EQ(jogos->rowCount(), 30);
    // Row 0 is 29 days ago and row 29 is today, so row 28 is yesterday. The columns are day,
    // DUPLA, Individual and total: yesterday's four player rows make one DUPLA game.
    EXPECT_EQ(linhaDaGrade(jogos, 28), QStringList({QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")),
                                                     "1", "0", "1"}));
    EXPECT_EQ(w->Grade(TFrmEstatisticas::EsperaPorDia)->rowCount(), 2);
    // The six waits, 5 to 8 minutes in one game and 5 and 6 in the other, all fall in the first
    // band.
    EXPECT_EQ(w->Grade(TFrmEstatisticas::DistribuicaoEspera)->item(0, 1)->text(), QStringLiteral("6"));
    QTableWidget *excesso = w->Grade(TFrmEstatisticas::TempoExcedido);
    ASSERT_EQ(excesso->rowCount(), 3);
    // DUPLA played 70 minutes against a limit of 60, and Individual 40 against 45: one game of two
    // ran over, 50,0 percent.
    EXPECT_EQ(linhaDaGrade(excesso, 2), QStringList({"Total", "2", "1", "50,0"}));
    for (int aba = 0; aba < TFrmEstatisticas::NumeroDeAbas; ++aba)
        EXPECT_FALSE(w->Grafico(TFrmEstatisticas::Aba(aba))->chart()->series().isEmpty()) << aba;

    // Every band of the wait's distribution reads whole under its bar, at the window's size.
    w->abas->setCurrentIndex(TFrmEstatisticas::DistribuicaoEspera);
    QChartView *distribuicao = w->Grafico(TFrmEstatisticas::DistribuicaoEspera);
    QStringList rotulos;
    // The chart lays out its labels while events run, so the list is rebuilt on each look until
    // the band "120 ou mais" appears. A shortened label would not match the full name.
    testing_support::esperaAte([&] {
        rotulos.clear();
        for (QGraphicsItem *item : distribuicao->scene()->items())
            if (auto *texto = dynamic_cast<QGraphicsTextItem *>(item))
                rotulos << texto->toPlainText();
        return rotulos.contains(QStringLiteral("120 ou mais"));
    }, 3000);
    for (QAbstractAxis *eixo : distribuicao->chart()->axes(Qt::Horizontal))
        EXPECT_FALSE(eixo->labelsTruncated());
    for (const estatisticas::FaixaDeEspera &faixa : estatisticas::FaixasDeEspera())
        EXPECT_TRUE(rotulos.contains(estatisticas::NomeDaFaixa(faixa))) << estatisticas::NomeDaFaixa(faixa).toStdString()
                                                                       << " in " << rotulos.join('|').toStdString();

    // The order matters: the queued dialog answers are taken first in, first out, picture before
    // CSV. Both saves also come before the period is shortened, since the CSV is expected to hold
    // 30 days.
    w->SalvaImagem(TFrmEstatisticas::Ocupacao);
    w->SalvaCsv(TFrmEstatisticas::JogosPorDia);

    // A shorter period is read again when the dates change.
    w->dtDe->setDate(QDate::currentDate().addDays(-2));
    // Today and the two days before make three rows. The game of three days ago drops out and
    // yesterday's remains.
    w->Atualiza();
    EXPECT_EQ(w->Dados().jogos, 1);
    EXPECT_EQ(w->Grade(TFrmEstatisticas::JogosPorDia)->rowCount(), 3);
}

} // namespace

TEST(EstatisticasJanela, OpensOnTheSelectedLocationWithEveryTabFilledAndSavesPictureAndCsv)
{
    QuadroDeTeste t;
    int inscricao = 5000;
    jogo(t, inscricao, 10, 101, 1, 10, 70, 60, QStringLiteral("DUPLA"), 4);     // past its limit
    jogo(t, inscricao, 10, 102, 3, 18, 40, 45, QStringLiteral("Individual"), 2); // within it
    jogo(t, inscricao, 10, 101, 40, 9, 30, 0, QStringLiteral("Sozinho"), 1);     // before the last 30 days
    jogo(t, inscricao, 20, 201, 1, 10, 30, 0, QStringLiteral("Sozinho"), 1);     // another location
    TFrmFilaEventos &f = t.abre();
    // Location 10 is selected before the menu is used, which is why the game at location 20 must
    // not be counted.
    t.seleciona(10);

    QTemporaryDir pasta;
    // Names typed without extension get the file's own one.
    const QString png = pasta.filePath(QStringLiteral("ocupacao.png"));
    const QString arquivoCsv = pasta.filePath(QStringLiteral("jogos.csv"));
    // Answers are queued ahead because the saves happen inside the modal window, with no chance to
    // answer in between.
    t.m.dialogos.responde(dialogos::Botao::Ok, pasta.filePath(QStringLiteral("ocupacao")));
    t.m.dialogos.responde(dialogos::Botao::Ok, pasta.filePath(QStringLiteral("jogos")));

    bool aberta = false;
    // Takes the place of the modal loop: the window is examined inside this call and then closed
    // as rejected. Any other dialog is rejected at once, leaving the flag false.
    dialogos::instalaExecutorModal([&](QDialog *d) {
        auto *w = qobject_cast<TFrmEstatisticas *>(d);
        if (!w)
            return int(QDialog::Rejected);
        aberta = true;
        examina(w);
        return int(QDialog::Rejected);
    });
    f.Estatisticas1->trigger();
    // The executor holds references to locals of this test, so it is removed before they go out of
    // scope.
    dialogos::instalaExecutorModal({});
    // Without this flag a menu item that opened nothing would skip the checks in examina
    // unnoticed.
    ASSERT_TRUE(aberta);

    const QImage imagem(png);
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(imagem.width(), 300);
    QFile csvGravado(arquivoCsv);
    ASSERT_TRUE(csvGravado.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, hence the one in the
    // expected titles.
    const QList<QByteArray> linhas = csvGravado.readAll().split('\n');
    EXPECT_EQ(linhas[0], QByteArray("\"Dia\",\"DUPLA\",\"Individual\",\"Total\"\r"));
    EXPECT_EQ(linhas.size(), 32); // titles, 30 days, and after the last CRLF nothing
    const QList<dialogos::Pedido> &pedidos = t.m.dialogos.pedidos;
    // Exactly two dialogs were shown, so neither save raised a further message.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].titulo, QStringLiteral("Salvar imagem"));
    EXPECT_EQ(pedidos[1].titulo, QStringLiteral("Salvar CSV"));
    // Both dialogs open in the operator's documents, not in the program's working folder.
    for (const dialogos::Pedido &p : pedidos)
        EXPECT_EQ(p.valorInicial, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}
