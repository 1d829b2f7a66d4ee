/*
 * Settles which folders hold the settings and the program's own files. One test, portatil(),
 * drives the choice: when it holds, pastaIni() and pastaTrabalho() both give the executable's
 * folder; otherwise each turns to its own per-user folder and creates it. No answer is cached, so
 * each call looks again at the environment, the disk and the two simulated values, which are
 * shared by the whole process.
 */
#include "common/LocaisConfiguracao.h"

#include "common/Programa.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace locaisConfiguracao {

namespace {

const QString kPastaSistema = QStringLiteral("/etc/filaeventos");

QString &pastaSistemaSimulada()
{
    static QString v;
    return v;
}
bool &somenteLeituraSimulado()
{
    static bool v = false;
    return v;
}

QString semBarraFinal(QString pasta)
{
    // The size test keeps the root folder: "/" stays "/", while "/etc/x//" loses both slashes.
    while (pasta.size() > 1 && pasta.endsWith(QLatin1Char('/')))
        pasta.chop(1);
    return pasta;
}

} // namespace

bool portatil()
{
    // Tested first, so the simulated state holds even for root, who can write nearly anywhere.
    if (somenteLeituraSimulado())
        return false;
    const QFileInfo pasta(programa::pasta());
    // The system's program folders are writable by root, yet an installed program run as root
    // keeps its settings where it does for anyone else.
    static const QStringList pastasDoSistema = {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
                                                QStringLiteral("/bin"), QStringLiteral("/usr/sbin")};
    const QString canonica = pasta.canonicalFilePath();
    // The canonical path catches a folder reached through a link; it is empty for a folder that
    // does not exist, and then the path as written can still match.
    if (pastasDoSistema.contains(canonica) || pastasDoSistema.contains(semBarraFinal(pasta.absoluteFilePath())))
        return false;
    return pasta.isDir() && pasta.isWritable();
}

QString pastaUsuario()
{
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the base-directory rules say.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    return QDir(semBarraFinal(base)).filePath(QStringLiteral("filaeventos"));
}

QString pastaIni()
{
    if (portatil())
        return programa::pasta();
    const QString pasta = pastaUsuario();
    // mkpath also creates missing parents and accepts an existing folder, so repeating it on each
    // call does no harm.
    QDir().mkpath(pasta);
    return pasta;
}

QString pastaDadosUsuario()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
    return QDir(semBarraFinal(base)).filePath(QStringLiteral("filaeventos"));
}

QString pastaTrabalho()
{
    if (portatil())
        return programa::pasta();
    const QString pasta = pastaDadosUsuario();
    QDir().mkpath(pasta);
    return pasta;
}

QString pastaSistema()
{
    return pastaSistemaSimulada().isEmpty() ? kPastaSistema : semBarraFinal(pastaSistemaSimulada());
}

QString arquivoImplantacao()
{
    const QString nome = QStringLiteral("implantacao.ini");
    const QString aoLado = QDir(programa::pasta()).filePath(nome);
    if (QFileInfo(aoLado).isFile())
        return aoLado;
    // Returned without a test, so the caller can receive the path of an absent file.
    return QDir(pastaSistema()).filePath(nome);
}

void simulaPastaSistema(const QString &pasta)
{
    pastaSistemaSimulada() = pasta;
}

void simulaSomenteLeitura(bool somenteLeitura)
{
    somenteLeituraSimulado() = somenteLeitura;
}

} // namespace locaisConfiguracao
