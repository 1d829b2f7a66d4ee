/*
 * Identifies the computer and hands work to the desktop or to other programs.
 * IdentificacaoComputador() works from the root file system and falls back on a time stamp kept in
 * the settings. The web functions build an address from the deployment settings and open it, while
 * ExecutaEAguarda() blocks its caller until the child ends. The one piece of state held here is
 * the flag that simulates an unreadable disk.
 */
#include "common/Sistema.h"

#include "common/Aleatorio.h"
#include "common/ConfiguracaoIni.h"
#include "common/Implantacao.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QUrl>

#include <sys/statvfs.h>

namespace sistema {
namespace {
bool &semAcesso()
{
    static bool v = false;
    return v;
}
} // namespace
void simulaSemAcessoAoDisco(bool valor)
{
    semAcesso() = valor;
}
} // namespace sistema

namespace {

// The serial number of the root file system; false when it cannot be read.
bool numeroSerieDoDisco(quint32 &serie)
{
    if (sistema::semAcesso())
        return false;
    struct statvfs info;
    if (statvfs("/", &info) != 0)
        return false;
    const unsigned long long fsid = info.f_fsid;
    // Folds the two 32-bit halves together by XOR: 0x0000000100000002 gives 3.
    serie = static_cast<quint32>(fsid ^ (fsid >> 32));
    // Zero counts as no serial number, which sends the caller to the stored time stamp.
    return serie != 0;
}

} // namespace

QString IdentificacaoComputador(const QString &unidade, const std::function<void(const QString &)> &avisa)
{
    Q_UNUSED(unidade); // the drive letter of other systems: here the root file system answers
    quint32 serie = 0;
    if (numeroSerieDoDisco(serie))
        return QStringLiteral("%1").arg(serie, 8, 16, QLatin1Char('0')).toUpper();
    // Looked up before a new stamp is made, so a stored identity is kept from one run to the next.
    const QString guardada = LeIni(QStringLiteral("SEM ACESSO HD"), QString(), NADATB);
    if (!guardada.isEmpty())
        return guardada;
    if (avisa)
        avisa(QStringLiteral("Gravando configuracao de identificação do computador"));
    const QString carimbo = relogio::agora().toString(QStringLiteral("yyyyMMddHHmmss"));
    GravaIni(QStringLiteral("SEM ACESSO HD"), carimbo, QString());
    return carimbo;
}

QString IPLocal()
{
    // This call blocks until the name lookup ends.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QString ultimo;
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            ultimo = a.toString();
    return ultimo;
}

QString EnderecoPaginaWeb(int id, int pagina)
{
    QString endereco = implantacao::valor(implantacao::EnderecoSite) + QStringLiteral("?id=") + QString::number(id);
    if (pagina > 0)
        endereco += QStringLiteral("&page=") + QString::number(pagina);
    return endereco;
}

void AbrePaginaWeb(int id, int pagina)
{
    QDesktopServices::openUrl(QUrl(EnderecoPaginaWeb(id, pagina)));
}

bool AbreDocumento(const QString &arquivo)
{
    // A file URL needs an absolute path; a relative one is resolved against the current folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
}

bool ExecutaEAguarda(const QString &arquivo, const QString &parametros, ModoJanela modo)
{
    Q_UNUSED(modo);
    // The quotes keep a path with spaces in one piece. No space follows the closing quote, so
    // `parametros` must begin with one: " -x" becomes an argument, while "-x" would be joined to
    // the program's name.
    const QStringList partes = QProcess::splitCommand(QLatin1Char('"') + arquivo + QLatin1Char('"') + parametros);
    if (partes.isEmpty())
        return false;
    QProcess processo;
    processo.setProgram(partes.first());
    processo.setArguments(partes.mid(1));
    processo.setWorkingDirectory(QFileInfo(arquivo).absolutePath());
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start();
    // -1 removes the time limit, here and in the wait for the end.
    if (!processo.waitForStarted(-1))
        return false;
    processo.waitForFinished(-1);
    // Means that the program started and the wait is over; its exit code is not examined.
    return true;
}
