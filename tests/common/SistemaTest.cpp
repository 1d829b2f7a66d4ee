/*
 * Exercises helpers that reach outside the program: the computer identity, the local address, the
 * debug log, opening web pages and running another program. Tests whose result depends on the time
 * pin the clock with relogio::fixa before the call they check. The simulated disk failure, the
 * current folder and the https handler are shared by the whole process, so a passing test puts
 * them back after using them.
 */
#include "common/ArquivoIni.h"
#include "common/LogDebug.h"
#include "common/Sistema.h"
#include "support/ProgramaSimulado.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

TEST(Sistema, ComputerIdentityIsTheDiskSerialOrAStoredTimeStamp)
{
    ProgramaSimulado p;
    QStringList avisos;
    const auto avisa = [&avisos](const QString &texto) { avisos << texto; };
    const QString serie = IdentificacaoComputador(QStringLiteral("C"), avisa);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(serie).hasMatch()) << serie.toStdString();
    EXPECT_EQ(IdentificacaoComputador(QStringLiteral("C"), avisa), serie);
    EXPECT_TRUE(avisos.isEmpty());

    // Without the disk the identity becomes the pinned time, year first and seconds last: 15
    // December 2026 at 09:08:07 gives 20261215090807.
    sistema::simulaSemAcessoAoDisco(true);
    relogio::fixa(QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7)));
    EXPECT_EQ(IdentificacaoComputador(QStringLiteral("C"), avisa), QStringLiteral("20261215090807"));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Gravando configuracao de identificação do computador")});
    EXPECT_EQ(ArquivoIni(p.ini()).le(QStringLiteral("FilaEventos"), QStringLiteral("SEM ACESSO HD")), QStringLiteral("20261215090807"));
    // The clock moves on to show that the stored stamp is read back: a fresh one would be
    // 20270101000000 and would raise a second notice.
    relogio::fixa(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_EQ(IdentificacaoComputador(QStringLiteral("C"), avisa), QStringLiteral("20261215090807"));
    EXPECT_EQ(avisos.size(), 1);
    sistema::simulaSemAcessoAoDisco(false);
}

TEST(Sistema, LocalAddressIsDottedIPv4OrEmpty)
{
    const QString ip = IPLocal();
    EXPECT_TRUE(ip.isEmpty() || QHostAddress(ip).protocol() == QAbstractSocket::IPv4Protocol) << ip.toStdString();
}

TEST(Sistema, DebugLogLines)
{
    ProgramaSimulado p;
    const QString antes = QDir::currentPath();
    // The log is later opened by its bare name, so the current folder decides which file is read.
    QDir::setCurrent(p.pasta.path());
    relogio::fixa(QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9)));
    GravaLogDebug(QStringLiteral("Conectou ao banco de dados"), false);
    GravaLogDebug(QStringLiteral("Abriu a qry Padrao"), false);
    GravaLogDebug(QStringLiteral("com segundos"), true);
    QFile log(QStringLiteral("logdebug.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              QStringLiteral("05/12/26 14:03 Conectou ao banco de dados\n05/12/26 14:03 Abriu a qry Padrao\n05/12/26 14:03:09 com segundos\n"));
    QDir::setCurrent(antes);
}

class CapturaUrl : public QObject {
    Q_OBJECT
public slots:
    void abre(const QUrl &url) { urls << url.toString(); }

public:
    QStringList urls;
};

TEST(Sistema, WebPagesOpenUnderTheConfiguredSite)
{
    ProgramaSimulado p;
    CapturaUrl captura;
    // Qt calls the handler by slot name, so CapturaUrl needs Q_OBJECT and a slot called exactly
    // "abre". While it is registered, no browser opens.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &captura, "abre");
    AbrePaginaWeb(7, 2);
    AbrePaginaWeb(7, 0);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(captura.urls, QStringList({"https://exemplo.com.br?id=7&page=2", "https://exemplo.com.br?id=7"}));
}

TEST(Sistema, RunsAProgramInItsFolderAndWaits)
{
    ProgramaSimulado p;
    const QString pasta = p.pasta.file(QStringLiteral("Reconhecimento"));
    QDir().mkpath(pasta);
    // The space in the name checks that the program path is not split into a command and an
    // argument.
    const QString programa = pasta + QStringLiteral("/comando teste.sh");
    QFile script(programa);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script sleeps before it writes, so a call that did not wait would find no output. It
    // writes to a relative name, which lands beside the script only if that is the working folder.
    script.write("#!/bin/sh\nsleep 0.2\necho \"[$#] $*\" > saida.txt\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_TRUE(ExecutaEAguarda(programa, QStringLiteral(" add \"Faces/12.jpg\" 12"), ModoJanela::Oculta));
    QFile saida(pasta + QStringLiteral("/saida.txt"));
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    // The quotes group the path and are then dropped, so the script counts three arguments.
    EXPECT_EQ(saida.readAll(), QByteArray("[3] add Faces/12.jpg 12\n"));
    saida.close();

    EXPECT_TRUE(ExecutaEAguarda(programa, QString(), ModoJanela::Oculta));
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    EXPECT_EQ(saida.readAll(), QByteArray("[0] \n"));

    EXPECT_FALSE(ExecutaEAguarda(pasta + QStringLiteral("/nao-existe"), QString(), ModoJanela::Oculta));
}

#include "SistemaTest.moc"
