// The photo store on a real images database.

#include "common/Erros.h"
#include "common/JpegCodec.h"
#include "support/ModuloDados.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::ModuloDados;

namespace {

// Runs the data module against a real images database and checks how photos are fetched, stored,
// emptied and given thumbnails. Tests plant rows with foto or let the module store a picture, then
// look at the outcome through the module's own lookups or by reading the fotos table over a
// separate connection. Pictures are filled with one flat colour, so a single sampled pixel tells
// which picture came back, even after lossy JPEG coding.
QByteArray jpegDeCor(QSize tamanho, QColor cor)
{
    QImage imagem(tamanho, QImage::Format_RGB888);
    imagem.fill(cor);
    return jpeg::encode(imagem, 90);
}

// QBuffer holds a pointer to dados, so dados is declared first and outlives it. The buffer writes
// straight into the array, so the bytes are complete once save returns.
QByteArray pngDeCor(QSize tamanho, QColor cor)
{
    QImage imagem(tamanho, QImage::Format_ARGB32);
    imagem.fill(cor);
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return dados;
}

// dm points at the object whose reference inicia returned, and the fixture does not delete it.
// Members are destroyed in reverse order, so the test's own connection goes before m.
class FotosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings have to be in place before inicia, which looks up the databases in them.
        m.configuraPadrao();
        dm = &m.inicia();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null dm or without the images database.
        ASSERT_TRUE(dm->ExisteIMG());
        imagens.attach(m.imagens);
    }
    // Plants a row without going through the module's storing code, which allows null kinds, a
    // type in capitals or bytes that are no picture. colunas and valores are pasted into the
    // statement and must match one for one; the two pictures travel as parameters.
    void foto(const QString &colunas, const QString &valores, const QByteArray &imagem, const QByteArray &mini = QByteArray())
    {
        TFDQueryLegado q(&imagens);
        q.setCommandtext(QStringLiteral("insert into fotos (%1, imagem, imagem_mini) values (%2, :i, :m)").arg(colunas, valores));
        q.ParamByName(QStringLiteral("i")).AsBlob(imagem);
        // A null array means no thumbnail and is stored as SQL NULL. An empty array that is not
        // null would take the other branch and go in as a blob.
        if (mini.isNull())
            q.ParamByName(QStringLiteral("m")).Clear();
        else
            q.ParamByName(QStringLiteral("m")).AsBlob(mini);
        q.ExecSQL();
    }
    // The result is returned by value, so callers use it after the query object is gone. Cells are
    // addressed by row and by column position in the select.
    fb::ResultSet fotos(const QString &sql)
    {
        TFDQueryLegado q(&imagens);
        q.setCommandtext(sql);
        q.Open();
        return q.Result();
    }
    // Samples the middle pixel, which lies on the photo and not on a white band. The optional is
    // dereferenced without a check, so use it only where a photo must exist. Callers compare a
    // channel with 200 rather than an exact value because JPEG shifts colours slightly.
    static QColor centro(const std::optional<ImagemJpeg> &f) { return QColor(f->imagem.pixel(f->imagem.width() / 2, f->imagem.height() / 2)); }

    ModuloDados m;
    TDM *dm = nullptr;
    fb::Connection imagens;
};

TEST_F(FotosTest, FetchingPhotosAndThumbnails)
{
    // The photo is blue and its thumbnail red, so the colour shows which one was returned. The
    // photo's type is in capitals and the thumbnail's in small letters; both must be readable.
    foto(QStringLiteral("codigo, tipo, codigodependente, tipoimg, tipoimg_mini"), QStringLiteral("1, 0, 0, 'JPG', 'jpg'"),
         jpegDeCor({300, 400}, Qt::blue), jpegDeCor({120, 160}, Qt::red));
    foto(QStringLiteral("codigo, tipoimg"), QStringLiteral("2, 'jpg'"), jpegDeCor({300, 400}, Qt::green)); // tipo and dependant null
    foto(QStringLiteral("codigo, tipo, codigodependente, tipoimg"), QStringLiteral("3, 0, 0, 'PNG'"), pngDeCor({50, 60}, Qt::yellow));
    foto(QStringLiteral("codigo, tipo, codigodependente, tipoimg"), QStringLiteral("4, 0, 0, 'jpg'"), QByteArray("nao sou uma foto"));
    // Belongs to dependant 2: a search with dependant 2 finds it, while one with dependant 0 for
    // the same code must not.
    foto(QStringLiteral("codigo, tipo, codigodependente, tipoimg"), QStringLiteral("5, 0, 2, 'jpg'"), jpegDeCor({30, 40}, Qt::cyan));

    // Only the fifth argument differs between this call and the next: true gives the red
    // thumbnail, false the blue photo.
    EXPECT_GT(centro(dm->BuscaIMG(1, 0, 0, true, true, true)).red(), 200);   // thumbnail wanted and present
    EXPECT_GT(centro(dm->BuscaIMG(1, 0, 0, true, false, true)).blue(), 200); // full photo
    EXPECT_EQ(dm->BuscaIMG(1, 0, 0, true, true, true)->imagem.size(), QSize(120, 160));
    EXPECT_GT(centro(dm->BuscaIMG(2, 0, 0, true, true, true)).green(), 200); // no thumbnail: the photo; nulls read as 0
    EXPECT_GT(centro(dm->BuscaIMG(2, 0, -3, true, true, true)).green(), 200); // a negative dependant is searched as 0
    const std::optional<ImagemJpeg> png = dm->BuscaIMG(3, 0, 0, true, true, true);
    ASSERT_TRUE(png.has_value());
    // The PNG is converted on the way out: the returned bytes are JPEG, while the size stays 50 by
    // 60.
    EXPECT_TRUE(jpeg::looksLikeJpeg(png->bytes));
    EXPECT_EQ(png->imagem.size(), QSize(50, 60));
    EXPECT_GT(centro(png).red(), 200);
    EXPECT_FALSE(dm->BuscaIMG(4, 0, 0, true, true, true).has_value()); // undecodable: no photo
    EXPECT_FALSE(dm->BuscaIMG(99, 0, 0, true, true, true).has_value());
    EXPECT_TRUE(dm->BuscaIMG(5, 0, 2, true, true, true).has_value());
    EXPECT_FALSE(dm->BuscaIMG(5, 0, 0, true, true, true).has_value());

    // With the fourth argument true, a thumbnail must exist. Code 2 has a photo but no thumbnail,
    // so it answers false here and true once the argument is false; there is no fallback to the
    // photo as in BuscaIMG.
    EXPECT_TRUE(dm->ExisteFotoCadastro(1, 0, 0, true, true));
    EXPECT_FALSE(dm->ExisteFotoCadastro(2, 0, 0, true, true));
    EXPECT_TRUE(dm->ExisteFotoCadastro(2, 0, 0, false, true));

    // Done last because it turns the store off for this module: code 1 is still in the table, yet
    // both lookups now answer as if it had no photo.
    dm->DefineExisteIMG(false);
    EXPECT_FALSE(dm->BuscaIMG(1, 0, 0, true, true, true).has_value());
    EXPECT_FALSE(dm->ExisteFotoCadastro(1, 0, 0, false, true));
}

// Storing a new photo for the same person keeps the older row but empties it. Rows are read in id
// order, so row 0 is the retired one and row 1 the new one.
TEST_F(FotosTest, StoringRetiresOlderPhotosAndBuildsTheThumbnail)
{
    foto(QStringLiteral("codigo, tipo, codigodependente, tipoimg, informacoes"), QStringLiteral("7, 0, 0, 'jpg', 'antiga'"),
         jpegDeCor({100, 100}, Qt::black));
    const QString arquivo = m.programa.pasta.file(QStringLiteral("nova.jpeg"));
    {
        // The inner scope closes the file, which flushes it to disk before the module reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpegDeCor({400, 300}, Qt::red));
    }
    // The fifth argument true removes the source file once it is stored; with false, as for the
    // PDF below, the file stays.
    EXPECT_TRUE(dm->GravaIMG_capturada(7, 0, 0, arquivo, true, true, QStringLiteral("*ID.FACIAL*")));
    EXPECT_FALSE(QFile::exists(arquivo));
    const fb::ResultSet r = fotos(QStringLiteral(
        "select imagem, tipoimg, informacoes, IDENTIFICACAO_FACIAL, imagem_mini, tipoimg_mini, datahora_mini from fotos where codigo = 7 order by id"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(r.rows[0][0].isNull());
    // Retiring also writes the new file's type into the old row: it was 'jpg' and now reads 'jpe',
    // the first three letters of the extension jpeg.
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("jpe"));
    EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("excluida"));
    EXPECT_EQ(r.rows[1][1].toString(), QStringLiteral("jpe"));
    EXPECT_EQ(r.rows[1][2].toString(), QStringLiteral("*ID.FACIAL*"));
    // The flag follows the text passed in: '*ID.FACIAL*' gives T, while 'documento' below gives F.
    EXPECT_EQ(r.rows[1][3].toString(), QStringLiteral("T"));
    EXPECT_EQ(jpeg::imageSize(r.rows[1][4].toBytes()), QSize(120, 160)); // the images database's thumbnail size
    EXPECT_EQ(r.rows[1][5].toString(), QStringLiteral("jpg"));
    EXPECT_FALSE(r.rows[1][6].isNull());
    // The working files stay in the program's folder.
    EXPECT_TRUE(QFile::exists(m.programa.pasta.file(QStringLiteral("temp_thumb_0001.jpg"))));
    EXPECT_TRUE(QFile::exists(m.programa.pasta.file(QStringLiteral("_mini_temp_thumb_0001.jpg"))));

    // A document gets no thumbnail; kind 111 retires nothing.
    const QString pdf = m.programa.pasta.file(QStringLiteral("ficha.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    EXPECT_TRUE(dm->GravaIMG_capturada(8, 0, 0, pdf, false, true, QStringLiteral("documento")));
    EXPECT_TRUE(QFile::exists(pdf));
    const fb::ResultSet doc = fotos(QStringLiteral("select tipoimg, imagem_mini, IDENTIFICACAO_FACIAL from fotos where codigo = 8"));
    EXPECT_EQ(doc.rows.at(0)[0].toString(), QStringLiteral("pdf"));
    EXPECT_TRUE(doc.rows[0][1].isNull());
    EXPECT_EQ(doc.rows[0][2].toString(), QStringLiteral("F"));
    const QString outra = m.programa.pasta.file(QStringLiteral("outra.jpg"));
    {
        QFile f(outra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpegDeCor({30, 30}, Qt::white));
    }
    // The same file can be stored twice because the source is kept. Under kind 0 the second call
    // would have emptied the first row; here both keep photo and thumbnail, so the count is 2.
    EXPECT_TRUE(dm->GravaIMG_capturada(9, 111, 0, outra, false, true, QString()));
    EXPECT_TRUE(dm->GravaIMG_capturada(9, 111, 0, outra, false, true, QString()));
    EXPECT_EQ(fotos(QStringLiteral("select count(*) from fotos where codigo = 9 and imagem is not null and imagem_mini is not null")).rows[0][0].toInt(), 2);
}

TEST_F(FotosTest, StoringAnImageAndBlankingPhotos)
{
    // Only the bytes are filled and the decoded image stays null. Storing works from the bytes,
    // which come back unchanged.
    ImagemJpeg jpg{jpegDeCor({90, 120}, Qt::magenta), QImage()};
    EXPECT_TRUE(dm->GravaIMG_capturada(10, 0, 1, jpg, true));
    EXPECT_TRUE(dm->GravaIMG_capturada(10, 0, 1, jpg, false));
    const fb::ResultSet r = fotos(QStringLiteral("select id, imagem, tipoimg, informacoes, imagem_mini from fotos where codigo = 10 order by id"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(r.rows[0][1].isNull());
    EXPECT_TRUE(r.rows[0][3].isNull()); // the image form leaves informacoes alone
    EXPECT_EQ(r.rows[1][1].toBytes(), jpg.bytes);
    EXPECT_EQ(r.rows[1][2].toString(), QStringLiteral("jpg"));
    EXPECT_TRUE(r.rows[1][4].isNull());

    // This form takes a row id, the other a code, kind and dependant. Both answer false when no
    // row matches, as for id 99999 and code 11.
    EXPECT_TRUE(dm->ApagaImagem(r.rows[1][0].toInt(), QStringLiteral("removida")));
    EXPECT_FALSE(dm->ApagaImagem(99999, QStringLiteral("x")));
    EXPECT_FALSE(dm->ApagaImagem(11, 0, 0, QStringLiteral("x"), 0));
    const fb::ResultSet depois = fotos(QStringLiteral("select imagem, tipoimg, informacoes from fotos where codigo = 10 order by id"));
    EXPECT_TRUE(depois.rows[1][0].isNull());
    // Emptying by ApagaImagem clears the type too, whereas a row retired by a newer photo keeps
    // one.
    EXPECT_TRUE(depois.rows[1][1].isNull());
    EXPECT_EQ(depois.rows[1][2].toString(), QStringLiteral("removida"));
    // Rows that are already empty still count as matches: neither of the two has a picture left,
    // yet the call answers true and both get the new text.
    EXPECT_TRUE(dm->ApagaImagem(10, 0, 1, QStringLiteral("pessoa"), 0));
    EXPECT_EQ(fotos(QStringLiteral("select count(*) from fotos where informacoes = 'pessoa'")).rows[0][0].toInt(), 2);
}

TEST_F(FotosTest, ThumbnailsAreLetterboxedStoredAndLeaveTheImagesConnectionOpen)
{
    struct Caso {
        const char *nome;
        int codigo;
        QByteArray arquivo;
        const char *extensao;
        QPoint branco;  // a point of the white band (-1: none)
        QPoint foto;    // a point of the photo
        // An invalid colour marks the file that is no photo; that case ends before any pixel is
        // read.
        QColor cor;
    };
    // The box is 120 by 160. A 400x300 photo shrinks to 120x90, leaving bands of 35 above and
    // below, so (60, 20) is white. A 300x800 one becomes 60x160 with bands of 30 at the sides, so
    // (10, 80) is white. The 60x80 PNG doubles to fill the box exactly.
    const Caso casos[] = {
        {"landscape: bands above and below", 20, jpegDeCor({400, 300}, Qt::red), "jpg", {60, 20}, {60, 80}, Qt::red},
        {"portrait narrower than the box: bands left and right", 21, jpegDeCor({300, 800}, Qt::blue), "jpg", {10, 80}, {60, 80}, Qt::blue},
        {"PNG photo", 22, pngDeCor({60, 80}, Qt::yellow), "png", {-1, -1}, {60, 80}, Qt::yellow},
        {"not a photo: no thumbnail, no error", 23, QByteArray("nao sou uma foto"), "jpg", {}, {}, QColor()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = m.programa.pasta.file(QStringLiteral("foto.") + QLatin1String(c.extensao));
        {
            QFile f(arquivo);
            // The jpg cases share one file name and the source is kept after storing, so each case
            // must start the file from empty.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.arquivo);
        }
        EXPECT_TRUE(dm->GravaIMG_capturada(c.codigo, 0, 0, arquivo, false, true, QString()));
        // Also checked for the file that is no photo: a failed thumbnail must not close the
        // connection either.
        EXPECT_TRUE(dm->SQLConnIMG.Connected());
        const fb::ResultSet r = fotos(QStringLiteral("select imagem_mini from fotos where codigo = %1").arg(c.codigo));
        ASSERT_EQ(r.rows.size(), 1u);
        if (!c.cor.isValid()) {
            EXPECT_TRUE(r.rows[0][0].isNull());
            continue;
        }
        const QByteArray mini = r.rows[0][0].toBytes();
        const QImage caixa = jpeg::decode(mini);
        ASSERT_EQ(caixa.size(), QSize(120, 160));
        if (c.branco.x() >= 0) {
            EXPECT_GT(QColor(caixa.pixel(c.branco)).lightness(), 245);
        }
        const QColor dentro(caixa.pixel(c.foto));
        // The three channel differences are summed and may reach 39, which leaves room for JPEG
        // loss.
        EXPECT_LT(std::abs(dentro.red() - c.cor.red()) + std::abs(dentro.green() - c.cor.green()) + std::abs(dentro.blue() - c.cor.blue()), 40)
            << dentro.name().toStdString();
        // The working files hold the photo as JPEG and the thumbnail that was stored.
        QFile trabalho(m.programa.pasta.file(QStringLiteral("temp_thumb_0001.jpg")));
        QFile copia(m.programa.pasta.file(QStringLiteral("_mini_temp_thumb_0001.jpg")));
        ASSERT_TRUE(trabalho.open(QIODevice::ReadOnly));
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        const QByteArray guardada = trabalho.readAll();
        EXPECT_TRUE(jpeg::looksLikeJpeg(guardada));
        // A JPEG source must reach the working file byte for byte. The PNG is converted, so only
        // its new format can be checked.
        if (QLatin1String(c.extensao) == QLatin1String("jpg")) {
            EXPECT_EQ(guardada, c.arquivo);
        }
        EXPECT_EQ(copia.readAll(), mini);
    }

    try {
        // Width 0 with a valid height of 160 must be refused with ErroArgumento; another exception
        // type would not be caught here and would fail the test.
        dm->GeraMiniatura(20, 0, 0, 0, 160);
        FAIL() << "a box without width was accepted";
    } catch (const ErroArgumento &e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Invalid Width"));
    }
}

} // namespace

// The older photo may be emptied only once the new file has been read. In the other order a failed
// read would leave the person without a photo.
TEST_F(FotosTest, AFileThatCannotBeReadLeavesThePersonsPhoto)
{
    foto(QStringLiteral("codigo, tipo, codigodependente, tipoimg, informacoes"), QStringLiteral("12, 0, 0, 'jpg', 'atual'"),
         jpegDeCor({100, 100}, Qt::blue));
    // A folder with a photo's name passes a plain existence check but cannot be read as a file, so
    // it tests the read itself.
    const QString pasta = m.programa.pasta.file(QStringLiteral("uma_pasta.jpg"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const struct {
        const char *nome;
        QString arquivo;
    } casos[] = {
        {"missing file", m.programa.pasta.file(QStringLiteral("nao_existe.jpg"))},
        {"a folder", pasta},
    };
    for (const auto &c : casos) {
        EXPECT_ANY_THROW(dm->GravaIMG_capturada(12, 0, 0, c.arquivo, true, true, QStringLiteral("nova"))) << c.nome;
        const fb::ResultSet r = fotos(QStringLiteral("select imagem, tipoimg, informacoes from fotos where codigo = 12"));
        // Still one row: the failed attempt neither added a row nor, by the checks below, changed
        // the old one. Both cases use the same row, so damage done by the first would show in the
        // second too.
        ASSERT_EQ(r.rows.size(), 1u) << c.nome;
        EXPECT_FALSE(r.rows[0][0].isNull()) << c.nome;
        EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("jpg")) << c.nome;
        EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("atual")) << c.nome;
        EXPECT_GT(centro(dm->BuscaIMG(12, 0, 0, true, false, true)).blue(), 200) << c.nome;
    }
}
