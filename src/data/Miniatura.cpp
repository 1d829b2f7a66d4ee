// Building a photo's thumbnail, with its working files in the program's folder.

#include "data/UDM.h"

#include "common/JpegCodec.h"
#include "common/LocaisConfiguracao.h"
#include "common/Miniaturas.h"
#include "data/FotoArmazenada.h"
#include "data/Operador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The first free "temp_thumb_NNNN.jpg" of the program's writable folder (beside the
// executable, or the user's folder of an installed program; an existing file that can be
// deleted counts as free).
QString arquivoDeTrabalho()
{
    const QDir pasta(locaisConfiguracao::pastaIni());
    QString nome;
    for (int contador = 1; contador <= 1000; ++contador) {
        nome = pasta.filePath(QStringLiteral("temp_thumb_%1.jpg").arg(contador, 4, 10, QLatin1Char('0')));
        if (!QFile::exists(nome) || QFile::remove(nome))
            return nome;
    }
    operador::MostraMensagem(QStringLiteral("Erro grave, não foi possivel excluir nenhum dos 1000 arquivos temporários"));
    return nome;
}

} // namespace

void TDM::GeraMiniatura(int codigo, int tipo, int codigoDependente, int largura, int altura)
{
    std::optional<FotoArmazenada> armazenada = LeFotoArmazenada(*this, codigo, tipo, codigoDependente, false);
    if (!armazenada)
        return;
    QByteArray foto = BytesJpeg(*armazenada);
    armazenada.reset();

    // The photo is decoded once, at the smallest scale that still covers the drawn rectangle;
    // that decoding is also what tells an unreadable photo, which ends here like a missing one.
    // With a box below 1 x 1 nothing is decoded: the scaling step below refuses the box.
    const QSize tamanho = jpeg::imageSize(foto);
    if (!tamanho.isValid())
        return;
    QRect destino;
    QImage decodificada;
    if (largura >= 1 && altura >= 1) {
        destino = GeometriaMiniatura(tamanho, largura, altura);
        decodificada = FotoParaMiniatura(foto, destino);
        if (decodificada.isNull())
            return;
    }

    const QString arquivo = arquivoDeTrabalho();
    GravaArquivoDeTrabalho(arquivo, foto);
    QCoreApplication::processEvents();
    foto = QByteArray();

    // RedimensionaJPEG's work, on the picture already decoded.
    if (largura < 1 || altura < 1)
        GeometriaMiniatura(tamanho, largura, altura); // throws "Invalid Width" / "Invalid Height"
    const QByteArray miniatura = jpeg::encode(CaixaDaMiniatura(decodificada, destino, largura, altura), QualidadeMiniatura);
    decodificada = QImage();
    GravaArquivoDeTrabalho(ArquivoDaMiniatura(arquivo), miniatura);

    // The images connection stays open for the next photo, as every photo operation leaves it.
    SQLConnIMG.Open();
    sqlIMG.setCommandtext(QStringLiteral("update fotos set imagem_mini = :imagem,  datahora_mini = current_timestamp, tipoIMG_mini = ") +
                          QStringLiteral("'jpg'") + QStringLiteral(" where codigo = ") + QString::number(codigo) +
                          QStringLiteral(" and tipo = ") + QString::number(tipo) + QStringLiteral(" and codigodependente = ") +
                          QString::number(codigoDependente));
    sqlIMG.ParamByName(QStringLiteral("Imagem")).AsBlob(miniatura);
    sqlIMG.ExecSQL();
    sqlIMG.setCommandtext(QString());
}
