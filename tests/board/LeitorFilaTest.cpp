// The widget-free queue reader on a club with photos.

#include "data/UDM.h"
#include "common/JpegCodec.h"
#include "components/FotoCartao.h"
#include "data/LeitorFila.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::QuadroDeTeste;

namespace {

TEST(LeitorFila, ReadsTheQueueInDrawOrderWithTeamsCourtsAndThumbnails)
{
    QuadroDeTeste t;
    const int a1 = t.entrada(10, 1001, QStringLiteral("7"), QStringLiteral("DUPLA"), QStringLiteral("F"), 2);
    const int a2 = t.entrada(10, 1002, QStringLiteral("7"), QStringLiteral("DUPLA"), QStringLiteral("F"), 3);
    const int b1 = t.entrada(10, 1003, QStringLiteral("8"), QStringLiteral("Individual"), QStringLiteral("F"), 1);
    t.entrada(10, 1004, QStringLiteral("9"), QStringLiteral("Sozinho"), QStringLiteral("T"), 4); // served
    const int novo = t.entrada(10, 1005, QString(), QStringLiteral("Sozinho"));                  // after the draw: heads it
    t.executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA, MODIFICACAO) "
                    "values (101, 1, '000', current_date, 1, 0, current_date + time '10:05:00')"});
    TDM &dm = t.m.inicia();

    const FilaDoLocal fila = leitorFila::Le(dm, 10);
    struct Esperada { int codigo; int matricula; QString equipe; bool inicia; };
    const Esperada esperadas[] = {{novo, 1005, QString(), false}, {b1, 1003, "8", true}, {a1, 1001, "7", true}, {a2, 1002, "7", false}};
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
    EXPECT_EQ(fila.quadras[1].codigo, 101);
    EXPECT_TRUE(fila.quadras[1].ocupada);
    EXPECT_EQ(fila.quadras[1].ocupacao.time(), QTime(10, 5));

    // Every thumbnail of the queue in one statement: 1001's thumbnail (red), 1002's photo
    // (green, it has no thumbnail), nothing for members without a photo. Both are small JPEGs,
    // kept compressed and decoded when their card is drawn.
    dm.SQLConnIMG.Open();
    const quint64 antes = dm.SQLConnIMG.Conexao().preparedStatements();
    const QHash<PessoaDaFoto, MiniaturaCartao> fotos =
        leitorFila::LeMiniaturas(dm, {{1005, 0}, {1003, 0}, {1001, 0}, {1002, 0}, {1001, 0}}, QSize(150, 200));
    EXPECT_EQ(dm.SQLConnIMG.Conexao().preparedStatements() - antes, 1u);
    ASSERT_EQ(fotos.size(), 2);
    EXPECT_TRUE(fotos.value({1001, 0}).imagem.isNull());
    FotoCartao vermelha, verde;
    vermelha.DefineMiniatura(fotos.value({1001, 0}));
    verde.DefineMiniatura(fotos.value({1002, 0}));
    EXPECT_FALSE(verde.Decodificada());
    EXPECT_GT(QColor(vermelha.Foto().pixel(5, 5)).red(), 200);
    EXPECT_GT(QColor(verde.Foto().pixel(5, 5)).green(), 200);
    // Decoded no smaller than the card's picture needs, and no larger than that allows.
    EXPECT_EQ(verde.Foto().size(), QSize(150, 200));
}

TEST(LeitorFila, ALargePhotoIsDecodedOnArrivalAtCardSize)
{
    struct Caso {
        QSize imagem;
        qsizetype bytes;
        bool comprimida;
    } casos[] = {
        {{120, 160}, 4000, true},
        {{300, 400}, 20000, true},       // four card pictures
        {{301, 400}, 20000, false},      // more pixels than that: decoded at once
        {{120, 160}, 25 * 1024, false},  // more bytes than its pixels would take
        {{}, 100, false},                // not a JPEG
    };
    for (const Caso &c : casos)
        EXPECT_EQ(leitorFila::GuardaComprimida(c.imagem, c.bytes, QSize(150, 200)), c.comprimida) << c.imagem.width() << " " << c.bytes;
}

class MiniaturasEmCadaBanco : public testing_support::DatabaseTest {};

// Pictures up to the size that comes in the row and above it come whole and as stored, on
// either side of the limit, the members' own and their dependants'.
TEST_P(MiniaturasEmCadaBanco, PicturesInTheRowAndAsBlobsComeWholeEitherSideOfTheLimit)
{
    QuadroDeTeste t(GetParam());
    auto ruidoso = [](int bytes) {
        // A noisy JPEG just over `bytes`, grown a row at a time.
        for (int altura = 8;; altura += 8) {
            QImage ruido(160, altura, QImage::Format_RGB888);
            for (int y = 0; y < altura; ++y)
                for (int x = 0; x < 160; ++x)
                    ruido.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x + y * 13) % 256));
            const QByteArray j = jpeg::encode(ruido, 95);
            if (j.size() > bytes)
                return j;
        }
    };
    const QByteArray noLimite = ruidoso(leitorFila::kMiniaturaNaLinha - 400).left(leitorFila::kMiniaturaNaLinha);
    const QByteArray acima = ruidoso(leitorFila::kMiniaturaNaLinha + 1);
    ASSERT_EQ(noLimite.size(), leitorFila::kMiniaturaNaLinha);
    fb::Connection imagens;
    imagens.attach(t.m.imagens);
    TFDQueryLegado foto(&imagens);
    foto.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg) values (?, ?, ?, ?, 'jpg')"));
    struct Caso {
        int matricula, tipo, dependente;
        QByteArray bytes;
    } casos[] = {{1003, 0, 0, noLimite}, {1004, 0, 0, acima}, {1003, 89, 1, acima}, {1004, 89, 2, noLimite}};
    for (const Caso &c : casos) {
        foto.Params(0).AsInteger(c.matricula);
        foto.Params(1).AsInteger(c.tipo);
        foto.Params(2).AsInteger(c.dependente);
        foto.Params(3).AsBlob(c.bytes);
        foto.ExecSQL();
    }
    TDM &dm = t.m.inicia();
    // A large size: every picture is kept as its JPEG, so the bytes read can be compared.
    const QHash<PessoaDaFoto, MiniaturaCartao> lidas =
        leitorFila::LeMiniaturas(dm, {{1003, 0}, {1004, 0}, {1003, 1}, {1004, 2}}, QSize(1000, 1000));
    for (const Caso &c : casos)
        EXPECT_EQ(lidas.value({c.matricula, c.dependente}).jpeg, c.bytes) << c.matricula << "/" << c.dependente;
}

INSTANTIATE_FOR_BACKENDS(MiniaturasEmCadaBanco);

TEST(LeitorFila, CardsLetGoOfThePicturesDrawnLongestAgo)
{
    // Noisy pictures, so that their JPEGs are not trivially small.
    QImage ruido(120, 160, QImage::Format_RGB888);
    for (int y = 0; y < ruido.height(); ++y)
        for (int x = 0; x < ruido.width(); ++x)
            ruido.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, 200));
    const MiniaturaCartao m{jpeg::encode(ruido, 85), QImage()};
    std::vector<std::unique_ptr<FotoCartao>> cartoes;
    for (size_t i = 0; i <= FotoCartao::kDecodificadasGuardadas; ++i) {
        cartoes.push_back(std::make_unique<FotoCartao>());
        cartoes.back()->DefineMiniatura(m);
        ASSERT_FALSE(cartoes.back()->Foto().isNull());
    }
    EXPECT_FALSE(cartoes.front()->Decodificada());
    EXPECT_TRUE(cartoes[1]->Decodificada());
    EXPECT_TRUE(cartoes.back()->Decodificada());
    // Drawn again, it decodes again, and the next oldest goes.
    EXPECT_EQ(cartoes.front()->Foto().size(), QSize(120, 160));
    EXPECT_FALSE(cartoes[1]->Decodificada());
    // A card that goes away leaves nothing behind in the list.
    cartoes.pop_back();
    EXPECT_EQ(cartoes[2]->Foto().size(), QSize(120, 160));
    // A picture given decoded is never let go.
    FotoCartao decodificada;
    decodificada.DefineFoto(ruido);
    for (auto &c : cartoes)
        c->DefineMiniatura(m), (void)c->Foto();
    EXPECT_TRUE(decodificada.Decodificada());
}

TEST(LeitorFila, AnUnknownLocationIsAnEmptyQueueWithoutCourts)
{
    QuadroDeTeste t;
    TDM &dm = t.m.inicia();
    const FilaDoLocal fila = leitorFila::Le(dm, -1);
    EXPECT_TRUE(fila.entradas.isEmpty());
    EXPECT_EQ(fila.quantidadeQuadras, 0);
    EXPECT_TRUE(fila.quadras.isEmpty());
    EXPECT_TRUE(leitorFila::LeMiniaturas(dm, {}, QSize(150, 200)).isEmpty());
}

} // namespace
