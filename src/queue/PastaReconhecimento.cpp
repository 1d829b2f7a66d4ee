/*
 * Locates the recognition folder and its program, finds entries there whatever their letter case,
 * and writes files whole. Folder paths are joined by plain concatenation, so those passed in must
 * end in a slash, as the returned ones do.
 */
#include "queue/PastaReconhecimento.h"

#include "common/Programa.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace reconhecimento {

QString pasta()
{
    return QDir(programa::pasta()).filePath(QStringLiteral("Reconhecimento")) + QLatin1Char('/');
}

QString programaMotor()
{
#ifdef Q_OS_WIN
    return pasta() + QStringLiteral("commands.exe");
#else
    return pasta() + QStringLiteral("commands");
#endif
}

// Returns the path with the spelling found on disk. When nothing matches and cria is false, the
// path comes back although the folder does not exist.
QString subpasta(const QString &dentro, const QString &nome, bool cria)
{
    const QDir d(dentro);
    const QStringList existentes = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : existentes)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return dentro + e + QLatin1Char('/');
    if (cria && !d.mkdir(nome))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(dentro + nome).toStdString());
    return dentro + nome + QLatin1Char('/');
}

// Gives the name as spelled on disk, without the folder, or a null string when nothing matches.
QString arquivoSemCaixa(const QString &pasta, const QString &nome)
{
    if (QFile::exists(pasta + nome))
        return nome;
    const QStringList existentes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : existentes)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

void gravaArquivo(const QString &caminho, const QByteArray &dados)
{
    // Written whole under another name and then renamed: the engine never reads half a photo.
    QSaveFile arquivo(caminho);
    // If a step fails before the commit succeeds, a file already at this path keeps its old
    // content.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
}

} // namespace reconhecimento
