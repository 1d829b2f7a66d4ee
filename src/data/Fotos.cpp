// The photo store: photos of the club's people in the images database.

#include "data/UDM.h"

#include "common/JpegCodec.h"
#include "common/LimiteFotos.h"
#include "common/LiteraisSql.h"
#include "data/FotoArmazenada.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// Compares with plain equality, so a row whose tipo or codigodependente is null does not match,
// whereas FiltroFotoPessoa reads null as 0. A negative dependant also goes in as it is. The text
// starts with a space because callers append it straight after "on" or "where".
QString filtroPessoa(int Codigo, int tipo, int CodigoDependente)
{
    return QStringLiteral(" codigo = ") + QString::number(Codigo) + QStringLiteral(" and tipo = ") + QString::number(tipo) +
           QStringLiteral(" and codigodependente = ") + QString::number(CodigoDependente);
}

// Reads the thumbnail size of the images database and, when the person already has rows
// (`filtroBusca` finds one), retires them with `retirada` (nothing when it is empty).
QSize tamanhoMiniaturaERetira(TDM &dm, const QString &filtroBusca, const QString &retirada)
{
    dm.ibQryIMG.Close();
    // The left join returns the sizes from padrao even when no photo row matches; f.codigo then
    // comes back null, which is how the code below tells that there is nothing to retire.
    dm.ibQryIMG.setCommandtext(
        QStringLiteral("select first 1 f.codigo, miniatura_largura, miniatura_altura from padrao p  left join fotos f on ") + filtroBusca);
    dm.ibQryIMG.Open();
    const QSize tamanho(dm.ibQryIMG.FieldByName(QStringLiteral("miniatura_largura")).AsInteger(),
                        dm.ibQryIMG.FieldByName(QStringLiteral("miniatura_altura")).AsInteger());
    // The query stays open on return, so each caller closes ibQryIMG itself.
    if (!retirada.isEmpty() && !dm.ibQryIMG.Fields(0).IsNull()) {
        dm.sqlIMG.setCommandtext(retirada);
        dm.sqlIMG.ExecSQL();
    }
    return tamanho;
}

// Retiring keeps the row and empties its image and thumbnail, so LeFotoArmazenada, which asks for
// a non-null imagem, passes over it. `informacoes` is pasted in after the last assignment: it must
// be empty or bring its own leading comma, as in ", informacoes = ...".
QString retiradaDasFotos(const QString &tipoArquivo, const QString &informacoes, const QString &filtro)
{
    return QStringLiteral("update fotos set imagem = null,  datahora = current_timestamp, tipoIMG = ") + SqlAspas(tipoArquivo) +
           QStringLiteral(", imagem_mini = null, datahora_mini = null, tipoimg_mini = null ") + informacoes +
           QStringLiteral(" where") + filtro;
}

} // namespace

// The comparison is exact, so `tipo` must already be in lower case: "PNG" would come back
// unconverted, as would the bytes of a document.
QByteArray BytesJpeg(const FotoArmazenada &foto)
{
    if (foto.tipo != QLatin1String("png"))
        return foto.dados;
    QBuffer dados;
    dados.setData(foto.dados);
    QImageReader leitor(&dados, "PNG");
    // The reader takes the size from the PNG header, so an oversized picture is turned away before
    // read() decodes its pixels.
    if (!FotoCabeNoLimite(leitor.size()))
        return QByteArray();
    const QImage png = leitor.read();
    if (png.isNull())
        return QByteArray();
    // JPEG has no transparency: the white fill shows through wherever the PNG is transparent, and
    // without it those pixels would be uninitialised memory.
    QImage bitmap(png.size(), QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    p.drawImage(0, 0, png);
    p.end();
    return jpeg::encode(bitmap, 90);
}

std::optional<FotoArmazenada> LeFotoArmazenada(TDM &dm, int Codigo, int tipo, int CodigoDependente, bool Miniatura)
{
    if (!dm.ExisteIMG())
        return std::nullopt;
    // Handlers run here may use the shared ibQryIMG themselves, so this has to come before the
    // query is closed and given its new text.
    QCoreApplication::processEvents();
    dm.SQLConnIMG.Open();
    dm.ibQryIMG.Close();
    // The type is chosen by the same test as the bytes: with no thumbnail both columns come from
    // the full image, so a PNG original is never labelled with the thumbnail's type.
    QString sql = Miniatura ? QStringLiteral("select first 1 coalesce(imagem_mini, imagem)  , iif(imagem_mini is null, tipoimg, tipoimg_mini) ")
                            : QStringLiteral("select first 1 imagem, tipoimg ");
    sql += QStringLiteral(" from fotos where ") + FiltroFotoPessoa(Codigo, tipo, CodigoDependente) + QStringLiteral(" and imagem is not null ");
    dm.ibQryIMG.setCommandtext(sql);
    dm.ibQryIMG.Open();
    std::optional<FotoArmazenada> resultado;
    // The type is stored with the case of the file's suffix, so it is lowered here for the
    // comparison in BytesJpeg.
    if (!dm.ibQryIMG.IsEmpty() && !dm.ibQryIMG.Fields(0).IsNull())
        resultado = FotoArmazenada{dm.ibQryIMG.Fields(0).AsBytes(), dm.ibQryIMG.Fields(1).AsString().toLower()};
    dm.ibQryIMG.Close();
    return resultado;
}

std::optional<ImagemJpeg> TDM::BuscaIMG(int Codigo, int tipo, int CodigoDependente, bool RetornaNULL, bool Miniatura,
                                        bool Desconecta)
{
    Q_UNUSED(RetornaNULL); // the program defines no placeholder photo
    Q_UNUSED(Desconecta);
    // A thumbnail only needs decoding down to TamanhoFotoMiniatura; the invalid QSize() asks for
    // the picture at full size.
    return BuscaFoto(Codigo, tipo, CodigoDependente, Miniatura, Miniatura ? TamanhoFotoMiniatura : QSize());
}

// An empty result means either that no file is stored or that the stored one could not be decoded;
// the caller cannot tell which.
std::optional<ImagemJpeg> TDM::BuscaFoto(int Codigo, int tipo, int CodigoDependente, bool Miniatura, QSize tamanhoMinimo)
{
    const std::optional<FotoArmazenada> foto = LeFotoArmazenada(*this, Codigo, tipo, CodigoDependente, Miniatura);
    if (!foto)
        return std::nullopt;
    return FotoComoJpeg(foto->dados, foto->tipo, tamanhoMinimo);
}

// Tests the column without fetching or decoding the file, so an unreadable photo still counts.
// With `Miniatura` only a real thumbnail counts, while BuscaFoto falls back to the full image:
// false here does not mean that BuscaFoto finds nothing.
bool TDM::ExisteFotoCadastro(int Codigo, int tipo, int CodigoDependente, bool Miniatura, bool Desconecta)
{
    Q_UNUSED(Desconecta);
    if (!ExisteIMG())
        return false;
    SQLConnIMG.Open();
    ibQryIMG.Close();
    ibQryIMG.setCommandtext(QStringLiteral("select first 1 1  from fotos where ") + FiltroFotoPessoa(Codigo, tipo, CodigoDependente) +
                            (Miniatura ? QStringLiteral(" and imagem_mini is not null ") : QStringLiteral(" and imagem is not null ")));
    ibQryIMG.Open();
    const bool existe = !ibQryIMG.IsEmpty();
    ibQryIMG.Close();
    return existe;
}

bool TDM::GravaIMG_capturada(int Codigo, int tipo, int CodigoDependente, const QString &arquivo, bool ApagaArquivo,
                             bool AtualizaThumb, const QString &Descricao)
{
    SQLConnIMG.Open();
    // Three letters at most are kept: "foto.jpeg" is stored as "jpe" and "ficha.docx" as "doc".
    // The case is left as it is.
    QString tipoArquivo = QFileInfo(arquivo).suffix().left(3);
    if (tipoArquivo.isEmpty())
        tipoArquivo = QStringLiteral("jpg");
    static const QStringList documentos = {"doc", "docx", "pdf", "odt", "xml"};
    // Documents have no picture to shrink. The suffix is already cut, so a docx file is recognised
    // through the "doc" entry.
    const bool geraMiniatura = AtualizaThumb && !documentos.contains(tipoArquivo.toLower());

    // The file is read before the person's rows are retired: a file that cannot be read must
    // not cost the person the photo they have.
    QFile arquivoFoto(arquivo);
    if (!arquivoFoto.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open %1: %2").arg(arquivo, arquivoFoto.errorString()).toStdString());
    const QByteArray dados = arquivoFoto.readAll();
    // readAll() returns what it got before a failure, so only error() shows that the data is
    // incomplete.
    if (arquivoFoto.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(arquivo, arquivoFoto.errorString()).toStdString());
    arquivoFoto.close();

    // The thumbnail size, and the person's older rows retired (not for kind 111).
    const QSize miniatura = tamanhoMiniaturaERetira(
        *this, tipo == 111 ? QStringLiteral("1 = 0") : filtroPessoa(Codigo, tipo, CodigoDependente),
        tipo == 111 ? QString()
                    : retiradaDasFotos(tipoArquivo, QStringLiteral(", informacoes = ") + SqlAspas(QStringLiteral("excluida")),
                                       filtroPessoa(Codigo, tipo, CodigoDependente)));

    // The insert must follow the retirement, whose filter would also match the new row and empty
    // it. `Descricao` goes into informacoes, and only the exact text "*ID.FACIAL*" sets
    // IDENTIFICACAO_FACIAL to T.
    sqlIMG.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, imagem,  datahora, tipoimg, informacoes, codigodependente, "
                                         "IDENTIFICACAO_FACIAL)  values (") +
                          QString::number(Codigo) + QLatin1Char(',') + QString::number(tipo) + QLatin1Char(',') +
                          QStringLiteral(" :imagem, current_timestamp, ") + SqlAspas(tipoArquivo) + QLatin1Char(',') +
                          SqlAspas(Descricao) + QLatin1Char(',') + QString::number(CodigoDependente) + QLatin1Char(',') +
                          SqlAspas(Descricao == QLatin1String("*ID.FACIAL*") ? QStringLiteral("T") : QStringLiteral("F")) +
                          QLatin1Char(')'));
    sqlIMG.ParamByName(QStringLiteral("Imagem")).AsBlob(dados);
    sqlIMG.ExecSQL();
    sqlIMG.setCommandtext(QString());

    // Removed only once the insert has run, so an exception before this point leaves the file on
    // disk. A failed removal is ignored.
    if (ApagaArquivo)
        QFile::remove(arquivo);
    if (geraMiniatura)
        GeraMiniatura(Codigo, tipo, CodigoDependente, miniatura.width(), miniatura.height());
    ibQryIMG.Close();
    return true;
}

// Takes the JPEG from memory and stores its bytes without encoding again. Unlike the file version,
// it retires the older rows for kind 111 too and leaves their informacoes untouched.
bool TDM::GravaIMG_capturada(int Codigo, int tipo, int CodigoDependente, const ImagemJpeg &JPG, bool AtualizaThumb)
{
    SQLConnIMG.Open();
    const QSize miniatura = tamanhoMiniaturaERetira(*this, filtroPessoa(Codigo, tipo, CodigoDependente),
                                                    retiradaDasFotos(QStringLiteral("jpg"), QString(),
                                                                     filtroPessoa(Codigo, tipo, CodigoDependente)));
    sqlIMG.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem,  datahora, tipoimg) values (") +
                          QString::number(Codigo) + QLatin1Char(',') + QString::number(tipo) + QLatin1Char(',') +
                          QString::number(CodigoDependente) + QLatin1Char(',') + QStringLiteral(" :imagem, current_timestamp, ") +
                          SqlAspas(QStringLiteral("jpg")) + QLatin1Char(')'));
    sqlIMG.ParamByName(QStringLiteral("Imagem")).AsBlob(JPG.bytes);
    sqlIMG.ExecSQL();
    sqlIMG.setCommandtext(QString());
    if (AtualizaThumb)
        GeraMiniatura(Codigo, tipo, CodigoDependente, miniatura.width(), miniatura.height());
    ibQryIMG.Close();
    return true;
}

// Empties the image and keeps the row, with `descricao` as its informacoes. An `id` of 1 or more
// picks that single row and the person's codes are ignored; otherwise all rows of the person are
// emptied.
bool TDM::ApagaImagem(int Codigo, int tipo, int CodigoDependente, const QString &descricao, int id)
{
    SQLConnIMG.Open();
    ibQryIMG.Close();
    const QString filtro = id >= 1 ? QStringLiteral(" f.id = ") + QString::number(id) : filtroPessoa(Codigo, tipo, CodigoDependente);
    ibQryIMG.setCommandtext(QStringLiteral("select first 1 f.codigo, miniatura_largura, miniatura_altura from padrao p  left join fotos f on ") + filtro);
    ibQryIMG.Open();
    // Looks at the row, not at its image: erasing an already emptied photo again still returns
    // true and renews datahora.
    if (ibQryIMG.IsEmpty() || ibQryIMG.Fields(0).IsNull()) {
        ibQryIMG.Close();
        return false;
    }
    // The filter is built anew because the alias f exists only in the select: id 7 is " f.id = 7"
    // there and " id = 7" here.
    sqlIMG.setCommandtext(QStringLiteral("update fotos set imagem = null,  datahora = current_timestamp, tipoIMG = null , imagem_mini = null, "
                                         "datahora_mini = null, tipoimg_mini = null , informacoes = ") +
                          SqlAspas(descricao) + QStringLiteral(" where ") +
                          (id >= 1 ? QStringLiteral(" id = ") + QString::number(id) : filtroPessoa(Codigo, tipo, CodigoDependente)));
    sqlIMG.ExecSQL();
    ibQryIMG.Close();
    return true;
}

bool TDM::ApagaImagem(int id, const QString &descricao)
{
    // The -1 codes are placeholders that reach the SQL only when `id` is below 1.
    return ApagaImagem(-1, -1, -1, descricao, id);
}
