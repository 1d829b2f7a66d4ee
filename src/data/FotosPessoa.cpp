#include "data/FotosPessoa.h"

#include "common/JpegCodec.h"
#include "data/FotoArmazenada.h"

#include <QStringList>

namespace {

QString restoDoFiltro(int tipo, int CodigoDependente)
{
    return QStringLiteral(" and coalesce(tipo,0) = ") + QString::number(tipo) + QStringLiteral(" and coalesce(codigodependente, 0) = ") +
           (CodigoDependente > 0 ? QString::number(CodigoDependente) : QStringLiteral("0"));
}

} // namespace

QString FiltroFotoPessoa(int Codigo, int tipo, int CodigoDependente)
{
    return QStringLiteral(" codigo = ") + QString::number(Codigo) + restoDoFiltro(tipo, CodigoDependente);
}

std::optional<ImagemJpeg> FotoComoJpeg(const QByteArray &dados, const QString &tipo, QSize tamanhoMinimo)
{
    QByteArray bytes = BytesJpeg(FotoArmazenada{dados, tipo});
    if (bytes.isEmpty())
        return std::nullopt;
    QImage imagem = jpeg::decode(bytes, tamanhoMinimo);
    if (imagem.isNull())
        return std::nullopt;
    return ImagemJpeg{std::move(bytes), std::move(imagem)};
}
