// Where the face engine's folder and program are: beside a portable program, in the user's
// data folder of an installed one, which runs the engine its package ships.

#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"
#include "face/PastaReconhecimento.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::ScratchFolder;

namespace {

void criaArquivo(const QString &caminho)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

struct Instalacao {
    Instalacao()
    {
        QDir().mkpath(raiz.file(QStringLiteral("usr/bin")));
        programa::simula(raiz.file(QStringLiteral("usr/bin")), QStringLiteral("FilaEventos"));
        antes = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dados.path().toLocal8Bit());
    }
    ~Instalacao()
    {
        programa::simula(QString(), QString());
        locaisConfiguracao::simulaSomenteLeitura(false);
        qputenv("XDG_DATA_HOME", antes);
    }
    ScratchFolder raiz;
    ScratchFolder dados;
    QByteArray antes;
};

} // namespace

TEST(PastaReconhecimento, InstalledProgramUsesTheUsersFolderAndThePackagedEngine)
{
    Instalacao inst;
    locaisConfiguracao::simulaSomenteLeitura(true);
    const QString pasta = inst.dados.file(QStringLiteral("filaeventos/Reconhecimento/"));
    EXPECT_EQ(reconhecimento::pasta(), pasta);
    const QString empacotado = inst.raiz.file(QStringLiteral("usr/libexec/filaeventos/commands"));
    EXPECT_EQ(reconhecimento::motorInstalado(), empacotado);
    // Without the packaged engine the folder's own is named (and reported missing when run).
    EXPECT_EQ(reconhecimento::programaMotor(), pasta + QStringLiteral("commands"));
    criaArquivo(empacotado);
    EXPECT_EQ(reconhecimento::programaMotor(), empacotado);
    // An engine the user put in the folder wins.
    criaArquivo(pasta + QStringLiteral("commands"));
    EXPECT_EQ(reconhecimento::programaMotor(), pasta + QStringLiteral("commands"));
}

TEST(PastaReconhecimento, PortableProgramKeepsItBesideTheExecutable)
{
    Instalacao inst;
    criaArquivo(inst.raiz.file(QStringLiteral("usr/libexec/filaeventos/commands")));
    const QString pasta = inst.raiz.file(QStringLiteral("usr/bin/Reconhecimento/"));
    EXPECT_EQ(reconhecimento::pasta(), pasta);
    EXPECT_EQ(reconhecimento::programaMotor(), pasta + QStringLiteral("commands"));
}
