#include "common/Miniaturas.h"

#include "common/Erros.h"
#include "common/JpegCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <cmath>
#include <stdexcept>

QRect GeometriaMiniatura(QSize tamanhoFoto, int largura, int altura)
{
    if (largura < 1)
        throw ErroArgumento(QStringLiteral("Invalid Width"));
    if (altura < 1)
        throw ErroArgumento(QStringLiteral("Invalid Height"));
    const double r = static_cast<double>(tamanhoFoto.width()) / static_cast<double>(tamanhoFoto.height());
    if (r > 1 || std::isnan(r)) {
        const int desenhada = static_cast<int>(std::nearbyint(largura / r));
        return QRect(0, (altura - desenhada) / 2, largura, desenhada);
    }
    const int desenhada = static_cast<int>(std::nearbyint(altura * r));
    return QRect((largura - desenhada) / 2, 0, desenhada, altura);
}

QImage FotoParaMiniatura(const QByteArray &jpeg, const QRect &destino)
{
    // Decode only as large as needed (libjpeg scales by eighths while decoding).
    return jpeg::decode(jpeg, destino.size().expandedTo(QSize(1, 1)));
}

QImage CaixaDaMiniatura(const QImage &foto, const QRect &destino, int largura, int altura)
{
    QImage caixa(largura, altura, QImage::Format_RGB888);
    caixa.fill(Qt::white);
    QPainter p(&caixa);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, foto);
    p.end();
    return caixa;
}

QImage MiniaturaDaFoto(const QByteArray &jpeg, int largura, int altura)
{
    const QSize tamanho = jpeg::imageSize(jpeg);
    const QRect destino = GeometriaMiniatura(tamanho, largura, altura);
    if (!tamanho.isValid())
        return QImage();
    const QImage foto = FotoParaMiniatura(jpeg, destino);
    if (foto.isNull())
        return QImage();
    return CaixaDaMiniatura(foto, destino, largura, altura);
}

void RedimensionaJPEG(const QString &arquivo, int largura, int altura)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open %1").arg(arquivo).toStdString());
    GeometriaMiniatura(QSize(1, 1), largura, altura); // the box is checked before the photo is read
    // The photo is read through a mapping of the file: its pages come straight from the page
    // cache, where reading would copy them into freshly allocated memory first.
    QByteArray dados;
    const qint64 tamanho = entrada.size();
    uchar *mapeado = tamanho > 0 ? entrada.map(0, tamanho) : nullptr;
    if (mapeado)
        dados = QByteArray::fromRawData(reinterpret_cast<const char *>(mapeado), static_cast<qsizetype>(tamanho));
    else
        dados = entrada.readAll();
    const QImage caixa = MiniaturaDaFoto(dados, largura, altura);
    dados = QByteArray();
    entrada.close(); // unmaps
    if (caixa.isNull())
        throw std::runtime_error(QStringLiteral("%1 is not a JPEG image").arg(arquivo).toStdString());
    GravaArquivoDeTrabalho(ArquivoDaMiniatura(arquivo), jpeg::encode(caixa, QualidadeMiniatura));
}

QString ArquivoDaMiniatura(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    return info.absolutePath() + QStringLiteral("/_mini_") + info.fileName();
}

void GravaArquivoDeTrabalho(const QString &arquivo, const QByteArray &dados)
{
    // A plain write: these files are scratch copies, rebuilt on every run, so a crash that
    // loses them loses nothing and no flush to the disk is worth waiting for.
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(dados) != dados.size())
        throw std::runtime_error(QStringLiteral("Cannot write %1").arg(arquivo).toStdString());
}
