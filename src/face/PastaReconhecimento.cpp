/*
 * Locates the engine's folder and program, and finds or writes the files exchanged with it. Each
 * path starts from pasta(), whose trailing separator lets callers append names directly;
 * subpasta() keeps that form for the folders inside. Lookups ignore letter case, and failures to
 * create or write are thrown for the caller to catch.
 */
#include "face/PastaReconhecimento.h"

#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace reconhecimento {

QString pasta()
{
    return QDir(locaisConfiguracao::pastaTrabalho()).filePath(QStringLiteral("Reconhecimento")) + QLatin1Char('/');
}

QString programaMotor()
{
#ifdef Q_OS_WIN
    return pasta() + QStringLiteral("commands.exe");
#else
    const QString naPasta = pasta() + QStringLiteral("commands");
    if (QFileInfo::exists(naPasta) || locaisConfiguracao::portatil())
        return naPasta;
    // An installed program: the engine its package ships, run in the user's folder.
    const QString instalado = motorInstalado();
    // With neither program present the folder's own path is returned, so the result is never
    // empty.
    return QFileInfo::exists(instalado) ? instalado : naPasta;
#endif
}

QString motorInstalado()
{
    // cleanPath folds the ".." textually: from /usr/bin the result is
    // /usr/libexec/filaeventos/commands.
    return QDir::cleanPath(QDir(programa::pasta()).filePath(QStringLiteral("../libexec/filaeventos/commands")));
}

QString subpasta(const QString &dentro, const QString &nome, bool cria)
{
    const QDir d(dentro);
    const QStringList existentes = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : existentes)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return dentro + e + QLatin1Char('/');
    // mkdir also fails when a plain file holds the name. Without `cria` the returned path may not
    // exist.
    if (cria && !d.mkdir(nome))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(dentro + nome).toStdString());
    return dentro + nome + QLatin1Char('/');
}

QString arquivoSemCaixa(const QString &pasta, const QString &nome)
{
    // An exact match wins over names differing only in case.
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
    // A short write counts as failure; without commit() the previous file stays untouched.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
}

} // namespace reconhecimento
