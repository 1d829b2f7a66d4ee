/*
 * Builds the SQL conditions that find stored photos and turns a stored file into JPEG bytes with
 * their decoded picture. The filters only return text, which callers place after "where" in
 * queries of their own. The conversion gets its bytes from BytesJpeg and then decodes them.
 */
#include "data/FotosPessoa.h"

#include "common/JpegCodec.h"
#include "data/FotoArmazenada.h"

#include <QStringList>

namespace {

// Null columns count as 0, and so does a dependant below 1: -1 gives "coalesce(codigodependente,
// 0) = 0".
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

namespace {

QString listaDeNumeros(const QList<int> &numeros)
{
    QStringList textos;
    textos.reserve(numeros.size());
    for (int n : numeros)
        textos.append(QString::number(n));
    return textos.join(QLatin1Char(','));
}

} // namespace

QString FiltroFotoMembros(const QList<int> &matriculas, const QList<int> &dependentes)
{
    // `matriculas` must not be empty: "codigo in ()" is not valid SQL.
    const QString membros = QStringLiteral(" codigo in (") + listaDeNumeros(matriculas) + QLatin1Char(')');
    if (dependentes.isEmpty())
        return membros + restoDoFiltro(0, 0);
    return membros + QStringLiteral(" and ((coalesce(tipo,0) = 0 and coalesce(codigodependente, 0) = 0) or "
                                    "(coalesce(tipo,0) = 89 and codigodependente in (") +
           listaDeNumeros(dependentes) + QStringLiteral(")))");
}

std::optional<ImagemJpeg> FotoComoJpeg(const QByteArray &dados, const QString &tipo, QSize tamanhoMinimo)
{
    QByteArray bytes = BytesJpeg(FotoArmazenada{dados, tipo});
    if (bytes.isEmpty())
        return std::nullopt;
    QImage imagem = jpeg::decode(bytes, tamanhoMinimo);
    if (imagem.isNull())
        return std::nullopt;
    // The bytes are moved out only now, after decoding has read them.
    return ImagemJpeg{std::move(bytes), std::move(imagem)};
}
