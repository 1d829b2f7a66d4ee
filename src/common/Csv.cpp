// CSV text and files as the program writes them.

#include "common/Csv.h"

#include "common/Cp1252.h"
#include "common/Erros.h"

#include <QSaveFile>

namespace csv {

QString Campo(const QString &texto)
{
    QString campo = texto;
    campo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + campo + QLatin1Char('"');
}

QString Linha(const QStringList &campos)
{
    QStringList citados;
    for (const QString &campo : campos)
        citados << Campo(campo);
    return citados.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QByteArray EmCp1252(const QString &texto)
{
    // The whole text is converted in one go first; the character-by-character pass below runs only
    // when some character does not fit.
    try {
        return cp1252::codifica(texto);
    } catch (const ErroConversao &) {
    }
    QByteArray bytes;
    // Going by code points rather than QChar units turns a character outside the basic plane, held
    // as a surrogate pair, into one "?" instead of two.
    for (const char32_t c : texto.toUcs4()) {
        try {
            bytes += cp1252::codifica(QString::fromUcs4(&c, 1));
        } catch (const ErroConversao &) {
            bytes += '?';
        }
    }
    return bytes;
}

bool Grava(const QString &caminho, const QList<QStringList> &linhas, QString *erro)
{
    QString texto;
    for (const QStringList &linha : linhas)
        texto += Linha(linha);
    QSaveFile arquivo(caminho);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure at any
    // of the three steps leaves an existing file as it was.
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(EmCp1252(texto)) >= 0 && arquivo.commit())
        return true;
    if (erro)
        *erro = arquivo.errorString();
    return false;
}

} // namespace csv
