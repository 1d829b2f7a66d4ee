// Bad input reaching the board: entry texts the queue table cannot hold, forged photos.

#include "components/FotoCartao.h"
#include "support/JpegForjado.h"
#include "support/QuadroDeTeste.h"

#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

// Feeds the board texts and photos it must turn down, and checks both the refusal and that the
// board still works afterwards. The first test passes each bad name or team to Inclui_Nome and
// expects one dialog message, no new rows in the queue or log and no card, then enters the same
// member with a name that just fits. The second stores a forged photo in the images database and
// follows it through opening, reloading and adding a card, beside members whose photos decode.
TEST(DadosInvalidos, EntryTextsTheTableCannotHoldAreRefusedBeforeAnyStatementAndTheBoardGoesOn)
{
    QuadroDeTeste t;
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    const auto contagem = [&](const char *sql) { return t.clube(QString::fromLatin1(sql)).rows[0][0].toInt(); };
    const int logAntes = contagem("select count(*) from log_SISTEMA");
    // The long texts sit one past the limit: 101 characters where 100 pass further down, and 41
    // where the message gives 40. The NUL case passes a length of 8 bytes, because a conversion
    // without a length would stop at the NUL; Ó takes two of them.
    const struct {
        const char *caso;
        QString nome, equipe;
        const char *mensagem;
    } casos[] = {
        {"nome longo", QStringLiteral("N").repeated(101), QStringLiteral("1"), "o nome \"NNN"},
        {"euro no nome", QStringLiteral("SÓCIO €"), QStringLiteral("1"), "tem o caractere \"€\""},
        {"emoji na equipe", QStringLiteral("SÓCIO 1"), QStringLiteral("🎾"), "a equipe \"🎾\" tem o caractere \"🎾\""},
        {"NUL no nome", QString::fromUtf8("SÓCIO\0 1", 8), QStringLiteral("1"), "caractere de controle (U+0000)"},
        {"equipe longa", QStringLiteral("SÓCIO 1"), QStringLiteral("9").repeated(41), "tem 41 caracteres e cabem 40"},
    };
    for (const auto &c : casos) {
        // Earlier messages are dropped, so that the count of one belongs to this case alone.
        t.m.dialogos.pedidos.clear();
        f.Inclui_Nome(true, 1001, c.nome, c.equipe, QStringLiteral("DUPLA"), -1, &f);
        ASSERT_EQ(t.m.dialogos.textos().size(), 1) << c.caso;
        EXPECT_TRUE(t.m.dialogos.textos()[0].contains(QString::fromUtf8(c.mensagem))) << c.caso << ": "
                                                                                    << t.m.dialogos.textos()[0].toStdString();
        EXPECT_FALSE(aplicacao::terminoSolicitado()) << c.caso;
    }
    EXPECT_EQ(contagem("select count(*) from cadastrados"), 0);
    // The log is compared with its count from before the loop, since seeding and opening may
    // already have written to it.
    EXPECT_EQ(contagem("select count(*) from log_SISTEMA"), logAntes);
    EXPECT_TRUE(t.cartoes().isEmpty());
    // A refused entry must not use up a position in the order either.
    EXPECT_EQ(f.ordem, 0);

    // The same member with texts that fit is entered as usual.
    t.m.dialogos.pedidos.clear();
    f.Inclui_Nome(true, 1001, QStringLiteral("N").repeated(100), QStringLiteral("1"), QStringLiteral("DUPLA"), -1, &f);
    EXPECT_TRUE(t.m.dialogos.pedidos.isEmpty());
    EXPECT_EQ(contagem("select count(*) from cadastrados where char_length(Nome) = 100"), 1);
    EXPECT_EQ(t.cartoes().size(), 1);
}

TEST(DadosInvalidos, APhotoWhoseHeaderClaimsGigapixelsShowsNoPhotoAndTheOthersStillShow)
{
    QuadroDeTeste t;
    {
        fb::Connection imagens;
        imagens.attach(t.m.imagens);
        TFDQueryLegado foto(&imagens);
        foto.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg, imagem_mini, tipoimg_mini) "
                                           "values (1003, 0, 0, :i, 'jpg', :m, 'jpg')"));
        // 30000 x 30000 is 900 million pixels, about 3.6 GB at four bytes each. Photo and
        // thumbnail are both forged, so neither can stand in for the other.
        foto.ParamByName(QStringLiteral("i")).AsBlob(testing_support::jpegQueAlega(30000, 30000));
        foto.ParamByName(QStringLiteral("m")).AsBlob(testing_support::jpegQueAlega(30000, 30000));
        foto.ExecSQL();
    }
    const int forjada = t.entrada(10, 1003, QStringLiteral("1"));
    const int vermelha = t.entrada(10, 1001, QStringLiteral("1"));
    TFrmFilaEventos &f = t.abre();
    t.seleciona(10);
    const auto foto = [&](int codigo) {
        return t.cartao(codigo)->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(codigo))->Foto();
    };
    // The lambda above dereferences the card unchecked, so the card has to be proved present
    // first.
    ASSERT_NE(t.cartao(forjada), nullptr);
    EXPECT_TRUE(foto(forjada).isNull());
    EXPECT_FALSE(foto(vermelha).isNull());
    // Reloads find it refused again, and adding the member through the board too.
    f.LimpaCartoes(true, &f);
    EXPECT_TRUE(foto(forjada).isNull());
    f.Inclui_Nome(false, 1003, QStringLiteral("SÓCIO 1003"), QStringLiteral("2"), QStringLiteral("DUPLA"), 999, &f);
    ASSERT_NE(t.cartao(999), nullptr);
    EXPECT_TRUE(foto(999).isNull());
    // A member with only a full photo (300 x 400): decoded at the card's size, as a reload does.
    f.Inclui_Nome(false, 1002, QStringLiteral("SÓCIO 1002"), QStringLiteral("3"), QStringLiteral("DUPLA"), 998, &f);
    ASSERT_NE(t.cartao(998), nullptr);
    // 300 x 400 halved on both sides gives 150 x 200, which keeps the 3:4 shape.
    EXPECT_EQ(foto(998).size(), QSize(150, 200));
    EXPECT_TRUE(t.m.dialogos.pedidos.isEmpty());
}
