// Where "tembro.ini" and "implantacao.ini" are found: beside a writable executable, else in
// the user's configuration folder, with the deployment file from the system folder.

#include "common/ArquivoIni.h"
#include "common/ConfiguracaoIni.h"
#include "common/Implantacao.h"
#include "common/LinhaComando.h"
#include "common/LocaisConfiguracao.h"
#include "support/ProgramaSimulado.h"
#include "support/VariavelAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using testing_support::ProgramaSimulado;
using testing_support::ScratchFolder;
using testing_support::VariavelAmbiente;

namespace {

// A program folder and a system folder, each possibly holding its own deployment file.
class LocaisConfiguracaoTest : public ::testing::Test {
protected:
    // The simulated system folder and read-only flag are global to the process, so they are reset
    // here; otherwise they would carry over into the next test.
    ~LocaisConfiguracaoTest() override
    {
        locaisConfiguracao::simulaPastaSistema(QString());
        locaisConfiguracao::simulaSomenteLeitura(false);
    }
    // Creates missing parent folders and replaces any earlier content. A failed ASSERT leaves only
    // this helper, not the test that called it.
    static void escreve(const QString &arquivo, const QByteArray &conteudo)
    {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }

    ProgramaSimulado programa;
    ScratchFolder sistema;
    ScratchFolder usuario;
    // Must stay declared after usuario, whose path it takes during initialisation. It points the
    // user's configuration folder at a scratch folder for the tests that do not set the variable
    // themselves.
    VariavelAmbiente xdg{"XDG_CONFIG_HOME", usuario.path()};
};

TEST_F(LocaisConfiguracaoTest, SettingsBesideAWritableProgramElseInTheUsersFolder)
{
    locaisConfiguracao::simulaPastaSistema(sistema.path());
    const QString pastaUsuario = usuario.file(QStringLiteral("filaeventos"));
    // Two independent choices are crossed: whether the program's folder is writable decides where
    // the ini file goes, and whether a deployment file lies beside the program decides which host
    // is read.
    struct Caso {
        const char *nome;
        bool somenteLeitura;
        bool implantacaoAoLado;
        QString pastaIni;
        QString hostLido; // HostHospedagem read through the deployment settings
    };
    const Caso casos[] = {
        {"portable, own deployment file", false, true, programa.pasta.path(), QStringLiteral("ao.lado")},
        {"portable without one reads the system's", false, false, programa.pasta.path(), QStringLiteral("do.sistema")},
        {"installed reads the system's", true, false, pastaUsuario, QStringLiteral("do.sistema")},
        {"installed with a file beside it uses that file", true, true, pastaUsuario, QStringLiteral("ao.lado")},
    };
    // The system's file is present in all cases, so reading "ao.lado" proves that the neighbouring
    // file wins, not merely that it is found.
    escreve(sistema.file(QStringLiteral("implantacao.ini")), "[implantacao]\nHostHospedagem=do.sistema\n");
    for (const Caso &c : casos) {
        const QString aoLado = programa.pasta.file(QStringLiteral("implantacao.ini"));
        // The cases share the same folders, so what the previous one wrote is removed first; the
        // existence checks at the end of the loop depend on it.
        QFile::remove(aoLado);
        QFile::remove(programa.ini());
        QDir(pastaUsuario).removeRecursively();
        if (c.implantacaoAoLado)
            escreve(aoLado, "[implantacao]\nHostHospedagem=ao.lado\n");
        locaisConfiguracao::simulaSomenteLeitura(c.somenteLeitura);
        // Clears the deployment settings between cases, once the files and the read-only flag are
        // in place, so that the read below answers for this case.
        implantacao::restaura();

        EXPECT_EQ(implantacao::valor(implantacao::HostHospedagem), c.hostLido) << c.nome;
        EXPECT_EQ(locaisConfiguracao::portatil(), !c.somenteLeitura) << c.nome;

        // The start-up points the writes at the same folder the reads come from.
        PastaIni = locaisConfiguracao::pastaIni() + QLatin1Char('/');
        EXPECT_EQ(PastaIni, c.pastaIni + QLatin1Char('/')) << c.nome;
        // A lookup with a real default also writes it, which is how Porta reaches the file checked
        // below.
        EXPECT_EQ(LeIni(QStringLiteral("Porta"), QString(), QStringLiteral("3050")), QStringLiteral("3050")) << c.nome;
        GravaIni(QStringLiteral("Local"), QStringLiteral("sim"), QStringLiteral("geral"));
        // Written to "geral" but read through the program's section, so the fallback has to work
        // in the chosen folder too.
        EXPECT_EQ(LeIni(QStringLiteral("Local"), QString(), NADATB), QStringLiteral("sim")) << c.nome;
        // Opens the expected path directly instead of going through PastaIni, so a write to the
        // wrong folder cannot go unnoticed.
        const ArquivoIni gravado(QDir(c.pastaIni).filePath(QStringLiteral("tembro.ini")));
        EXPECT_EQ(gravado.le(QStringLiteral("FilaEventos"), QStringLiteral("Porta")), QStringLiteral("3050")) << c.nome;
        EXPECT_EQ(QFileInfo::exists(programa.ini()), !c.somenteLeitura) << c.nome << ": nothing beside a read-only program";
        // Mirror of the check above: a portable program must not create the folder in the user's
        // configuration.
        EXPECT_EQ(QFileInfo::exists(pastaUsuario), c.somenteLeitura) << c.nome << ": the user's folder only when used";
    }
}

TEST_F(LocaisConfiguracaoTest, OwnFilesBesideAPortableProgramElseInTheUsersDataFolder)
{
    ScratchFolder dados;
    ScratchFolder casa;
    // HOME is redirected as well, since the default .local/share folder is derived from it when
    // XDG_DATA_HOME cannot be used.
    VariavelAmbiente home("HOME", casa.path());
    struct Caso {
        const char *nome;
        bool somenteLeitura;
        std::optional<QString> xdg;
        QString esperado;
    };
    // The portable case sets XDG_DATA_HOME too, showing that the variable is ignored while the
    // program's folder is writable. A relative value counts as if it were unset.
    const Caso casos[] = {
        {"portable", false, dados.path(), programa.pasta.path()},
        {"installed", true, dados.path(), dados.file(QStringLiteral("filaeventos"))},
        {"installed without XDG_DATA_HOME", true, std::nullopt, casa.file(QStringLiteral(".local/share/filaeventos"))},
        {"installed with a relative XDG_DATA_HOME", true, QStringLiteral("relativo"), casa.file(QStringLiteral(".local/share/filaeventos"))},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop so that each case has its own setting; std::nullopt stands for
        // an unset variable.
        VariavelAmbiente xdgDados("XDG_DATA_HOME", c.xdg);
        locaisConfiguracao::simulaSomenteLeitura(c.somenteLeitura);
        EXPECT_EQ(locaisConfiguracao::pastaTrabalho(), c.esperado) << c.nome;
        // Asking for the working folder also creates it, including the missing .local/share levels
        // under the scratch home.
        EXPECT_TRUE(QFileInfo(c.esperado).isDir()) << c.nome << ": made when chosen";
    }
}

TEST_F(LocaisConfiguracaoTest, UsersFolderFollowsXdgConfigHome)
{
    ScratchFolder casa;
    VariavelAmbiente home("HOME", casa.path());
    const QString padrao = casa.file(QStringLiteral(".config/filaeventos"));
    struct Caso {
        std::optional<QString> xdg;
        QString esperado;
    };
    // The trailing slashes of the first case must not reach the result, which is compared as text.
    // Unset, empty and relative values all lead to .config under HOME.
    const Caso casos[] = {
        {usuario.path() + QStringLiteral("//"), usuario.file(QStringLiteral("filaeventos"))},
        {std::nullopt, padrao},
        {QString(), padrao},
        {QStringLiteral("relativo/config"), padrao}, // only absolute paths count
    };
    for (const Caso &c : casos) {
        // Overrides the value set by the fixture for the length of one case.
        VariavelAmbiente xdgDoCaso("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(locaisConfiguracao::pastaUsuario(), c.esperado) << c.xdg.value_or(QStringLiteral("<unset>")).toStdString();
    }
}

TEST_F(LocaisConfiguracaoTest, HelpShowsThisInstallsSettingsWithoutCreatingThem)
{
    locaisConfiguracao::simulaPastaSistema(sistema.path());
    // With a read-only program, the help has to name the user's folder, which does not exist yet
    // at this point.
    locaisConfiguracao::simulaSomenteLeitura(true);
    const QString ajuda = linhaComando::respostaInformativa({"FilaEventos", "--help"}, QStringLiteral("1.0"));
    // The newline is part of the searched text, so the path must end its line with nothing after
    // it.
    EXPECT_TRUE(ajuda.contains(usuario.file(QStringLiteral("filaeventos/tembro.ini\n")))) << ajuda.toStdString();
    EXPECT_TRUE(ajuda.contains(sistema.file(QStringLiteral("implantacao.ini\n")))) << ajuda.toStdString();
    // Showing the path must not create the folder, unlike pastaTrabalho, which makes the one it
    // chooses.
    EXPECT_FALSE(QFileInfo::exists(usuario.file(QStringLiteral("filaeventos"))));
}

TEST_F(LocaisConfiguracaoTest, AProgramInASystemFolderIsNeverPortableEvenWhenWritable)
{
    // One path ends in a slash, so recognising a system folder must not depend on its exact
    // spelling.
    for (const QString &pasta : {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin/")}) {
        // The read-only simulation stays off here, so the location alone has to rule out portable
        // mode.
        programa::simula(pasta, QStringLiteral("FilaEventos"));
        EXPECT_FALSE(locaisConfiguracao::portatil()) << pasta.toStdString();
        EXPECT_EQ(locaisConfiguracao::pastaIni(), usuario.file(QStringLiteral("filaeventos"))) << pasta.toStdString();
    }
    // Back in the scratch folder the answer turns portable again, so the result follows the
    // current program folder and is not kept from the first call.
    programa::simula(programa.pasta.path(), QStringLiteral("FilaEventos"));
    EXPECT_TRUE(locaisConfiguracao::portatil());
}

TEST_F(LocaisConfiguracaoTest, TheRealSystemFolderIsEtc)
{
    // No system folder is simulated here, so the built-in path shows. This relies on the fixture's
    // destructor having cleared any earlier simulation.
    EXPECT_EQ(locaisConfiguracao::pastaSistema(), QStringLiteral("/etc/filaeventos"));
    // The system's path is given because the simulated program has no deployment file beside it.
    EXPECT_EQ(locaisConfiguracao::arquivoImplantacao(), QStringLiteral("/etc/filaeventos/implantacao.ini"));
}

} // namespace
