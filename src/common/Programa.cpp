/*
 * Tells where the executable is and what it is called, letting a simulated folder or name, each
 * kept for the whole process, replace the real one.
 */
#include "common/Programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace programa {

namespace {
QString &pastaSimulada()
{
    static QString v;
    return v;
}
QString &nomeSimulado()
{
    static QString v;
    return v;
}

QString executavelReal()
{
    // Qt knows the path only once the application object exists; before that, the kernel's link to
    // the running binary is resolved.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
} // namespace

QString pasta()
{
    if (!pastaSimulada().isEmpty())
        return pastaSimulada();
    return QFileInfo(executavelReal()).absolutePath();
}

QString nome()
{
    if (!nomeSimulado().isEmpty())
        return nomeSimulado();
    // Drops only the last extension: "a.b.exe" gives "a.b".
    return QFileInfo(executavelReal()).completeBaseName();
}

QString caminhoCompleto()
{
    // One simulated value is enough; the other part then comes from the real executable.
    if (!pastaSimulada().isEmpty() || !nomeSimulado().isEmpty())
        return QDir(pasta()).filePath(nome());
    return executavelReal();
}

void simula(const QString &pastaExecutavel, const QString &nomeExecutavel)
{
    pastaSimulada() = pastaExecutavel;
    nomeSimulado() = nomeExecutavel;
}

} // namespace programa
