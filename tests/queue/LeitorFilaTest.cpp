// The widget-free queue reader on a club with photos.

#include "data/UDM.h"
#include "queue/LeitorFila.h"
#include "support/QuadroDeTeste.h"

#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

namespace {

TEST(LeitorFila, ReadsTheQueueInDrawOrderWithTeamsCourtsAndThumbnails)
{
    QuadroDeTeste t;
    // The last number is the place in the draw, and it differs from the order of insertion: team 8
    // is added third but was drawn first.
    const int a1 = t.entrada(10, 1001, QStringLiteral("7"), QStringLiteral("DUPLA"), QStringLiteral("F"), 2);
    const int a2 = t.entrada(10, 1002, QStringLiteral("7"), QStringLiteral("DUPLA"), QStringLiteral("F"), 3);
    const int b1 = t.entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"), QStringLiteral("F"), 1);
    t.entrada(10, 1004, QStringLiteral("9"), QStringLiteral("Sozinho"), QStringLiteral("T"), 4); // served
    const int novo = t.entrada(10, 1005, QString(), QStringLiteral("Sozinho"));                  // after the draw: heads it
    // One of the two courts gets a reservation for today, changed at 10:05, which is the time the
    // reader should report for its occupation.
    t.executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA, MODIFICACAO) "
                    "values (101, 1, '000', current_date, 1, 0, current_date + time '10:05:00')"});
    // Comes after the rows are in place, so the module starts on a database that already holds the
    // queue.
    TDM &dm = t.m.inicia();

    const FilaDoLocal fila = leitorFila::Le(dm, 10);
    struct Esperada { int codigo; int matricula; QString equipe; bool inicia; };
    // The entry added after the draw leads, then come draws 1, 2 and 3, and the served one is
    // missing. The last field is true on the first entry of each team: 1001 opens team 7, 1002
    // continues it, and an entry without a team opens none.
    const Esperada esperadas[] = {{novo, 1005, QString(), false}, {b1, 1003, "8", true}, {a1, 1001, "7", true}, {a2, 1002, "7", false}};
    // Stops here on a wrong size, because the loop indexes four entries.
    ASSERT_EQ(fila.entradas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fila.entradas[i].codigo, esperadas[i].codigo) << i;
        EXPECT_EQ(fila.entradas[i].matricula, esperadas[i].matricula) << i;
        EXPECT_EQ(fila.entradas[i].equipe, esperadas[i].equipe) << i;
        EXPECT_EQ(fila.entradas[i].iniciaEquipe, esperadas[i].inicia) << i;
    }
    EXPECT_EQ(fila.entradas[1].categoria, QStringLiteral("Individual"));
    EXPECT_EQ(fila.entradas[1].nome, QStringLiteral("SÓCIO 1003"));
    EXPECT_EQ(fila.entradas[1].data, QDate::currentDate());

    ASSERT_EQ(fila.quantidadeQuadras, 2);
    ASSERT_EQ(fila.quadras.size(), 2);
    EXPECT_EQ(fila.quadras[0].descricao, QStringLiteral("Quadra: 2"));
    EXPECT_FALSE(fila.quadras[0].ocupada);
    // The occupied court is listed second, after the free one, and keeps its code so that it can
    // be matched with its reservation.
    EXPECT_EQ(fila.quadras[1].codigo, 101);
    EXPECT_TRUE(fila.quadras[1].ocupada);
    EXPECT_EQ(fila.quadras[1].ocupacao.time(), QTime(10, 5));

    // Every thumbnail of the queue in one statement: 1001's thumbnail (red), 1002's photo
    // (green, it has no thumbnail), nothing for members without a photo.
    dm.SQLConnIMG.Open();
    const quint64 antes = dm.SQLConnIMG.Conexao().preparedStatements();
    // The list is out of order and names 1001 twice, which must neither add a statement nor a
    // second picture.
    const QHash<int, QImage> fotos = leitorFila::LeMiniaturas(dm, {1005, 1003, 1001, 1002, 1001}, QSize(150, 200));
    // Compares the counter before and after. One query for each member would give four or five
    // here and slow down a long queue.
    EXPECT_EQ(dm.SQLConnIMG.Conexao().preparedStatements() - antes, 1u);
    ASSERT_EQ(fotos.size(), 2);
    // A threshold is used instead of an exact colour, as image compression can shift the values
    // slightly.
    EXPECT_GT(QColor(fotos.value(1001).pixel(5, 5)).red(), 200);
    EXPECT_GT(QColor(fotos.value(1002).pixel(5, 5)).green(), 200);
    // Decoded no smaller than the card's picture needs, and no larger than that allows.
    EXPECT_GE(fotos.value(1002).width(), 150);
    // The picture may be larger than the 150 asked for but has to stay below twice that width,
    // which limits the memory a long queue takes.
    EXPECT_LT(fotos.value(1002).width(), 300);
}

TEST(LeitorFila, AnUnknownLocationIsAnEmptyQueueWithoutCourts)
{
    QuadroDeTeste t;
    TDM &dm = t.m.inicia();
    // No location has the code -1, and the reader answers with empty lists and a zero count
    // instead of throwing.
    const FilaDoLocal fila = leitorFila::Le(dm, -1);
    EXPECT_TRUE(fila.entradas.isEmpty());
    EXPECT_EQ(fila.quantidadeQuadras, 0);
    EXPECT_TRUE(fila.quadras.isEmpty());
    // With no members there is nothing to look up, and the call must cope with an empty list.
    EXPECT_TRUE(leitorFila::LeMiniaturas(dm, {}, QSize(150, 200)).isEmpty());
}

} // namespace
