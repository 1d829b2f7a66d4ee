/*
 * Feeds argument lists to the command-line functions and checks which option each one recognises,
 * with the program name at index 0 and the deciding argument at index 1. The functions are
 * independent queries over the same list: debug mode, facial initialisation, version and help
 * texts, the public display with its location code, and the refusal of unknown options.
 */
#include "common/LinhaComando.h"
#include "support/ProgramaSimulado.h"

#include <gtest/gtest.h>

TEST(LinhaComando, OnlyTheFirstArgumentCounts)
{
    struct Caso { QStringList args; bool debug; bool facial; };
    // The two switches match differently: debug is found anywhere in the argument and in any case,
    // while INICIALIZA_FACIAL must match exactly, without even a leading blank.
    const Caso casos[] = {
        {{"FilaEventos"}, false, false},
        {{"FilaEventos", "  debug "}, true, false},
        {{"FilaEventos", "modoDEBUGx"}, true, false},
        {{"FilaEventos", "INICIALIZA_FACIAL"}, false, true},
        {{"FilaEventos", "inicializa_facial"}, false, false},
        {{"FilaEventos", " INICIALIZA_FACIAL"}, false, false},
        {{"FilaEventos", "x", "DEBUG"}, false, false},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(linhaComando::ativaDebug(c.args), c.debug) << c.args.join(' ').toStdString();
        EXPECT_EQ(linhaComando::inicializaFacial(c.args), c.facial) << c.args.join(' ').toStdString();
    }
}

TEST(LinhaComando, VersionAndHelpAnswerOnlyAsTheFirstArgument)
{
    // The help text includes the paths of the settings files, so it is built for a simulated
    // program.
    testing_support::ProgramaSimulado programa;
    const QString v = QStringLiteral("2.3.4");
    EXPECT_EQ(linhaComando::respostaInformativa({"FilaEventos", "--version"}, v), QStringLiteral("FilaEventos 2.3.4\n"));
    EXPECT_TRUE(linhaComando::respostaInformativa({"FilaEventos", "--help"}, v).startsWith(QStringLiteral("Uso: FilaEventos ")));
    // An empty reply means there is nothing to print; case, blanks and position all have to match
    // exactly.
    for (const QStringList &outra : {QStringList{"FilaEventos"}, QStringList{"FilaEventos", "DEBUG", "--version"},
                                     QStringList{"FilaEventos", "--VERSION"}, QStringList{"FilaEventos", " --help"}})
        EXPECT_EQ(linhaComando::respostaInformativa(outra, v), QString()) << outra.join(' ').toStdString();
}

TEST(LinhaComando, ThePublicDisplayTakesTheLocationCodeThatFollowsIt)
{
    // The request and its code are separate results, so a display asked for with a missing or bad
    // code (true, nullopt) differs from one not asked for (false, nullopt).
    struct Caso { QStringList args; bool pede; std::optional<int> local; };
    // Blanks around the code are dropped, but "1.5" is rejected rather than cut to 1.
    const Caso casos[] = {
        {{"FilaEventos", "--painel-publico", "10"}, true, 10},
        {{"FilaEventos", "--painel-publico", " 7 "}, true, 7},
        {{"FilaEventos", "--painel-publico"}, true, std::nullopt},
        {{"FilaEventos", "--painel-publico", "tenis"}, true, std::nullopt},
        {{"FilaEventos", "--painel-publico", "1.5"}, true, std::nullopt},
        {{"FilaEventos", "DEBUG", "--painel-publico", "10"}, false, std::nullopt},
        {{"FilaEventos", "--PAINEL-PUBLICO", "10"}, false, std::nullopt},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(linhaComando::pedePainelPublico(c.args), c.pede) << c.args.join(' ').toStdString();
        EXPECT_EQ(linhaComando::localDoPainelPublico(c.args), c.local) << c.args.join(' ').toStdString();
    }
    testing_support::ProgramaSimulado programa;
    EXPECT_TRUE(linhaComando::respostaInformativa({"FilaEventos", "--help"}, QStringLiteral("1")).contains(QStringLiteral("--painel-publico <local>")));
}

TEST(LinhaComando, AnUnknownOptionIsRefusedWithTheUsage)
{
    testing_support::ProgramaSimulado programa;
    struct Caso { QStringList args; bool recusa; };
    // Options of Qt itself, such as -platform and --style, must pass. "--HELP" is refused because
    // option names are case-sensitive, and a plain word without a dash is not treated as an
    // option.
    const Caso casos[] = {
        {{"FilaEventos", "--verbose"}, true},
        {{"FilaEventos", "-x"}, true},
        {{"FilaEventos", "--HELP"}, true},
        {{"FilaEventos"}, false},
        {{"FilaEventos", "DEBUG"}, false},
        {{"FilaEventos", "--help"}, false},
        {{"FilaEventos", "--painel-publico", "3"}, false},
        {{"FilaEventos", "-platform", "offscreen"}, false},
        {{"FilaEventos", "--style=Fusion"}, false},
        {{"FilaEventos", "DEBUG", "--verbose"}, false}, // only the first argument counts
    };
    for (const Caso &c : casos) {
        const QString texto = linhaComando::opcaoDesconhecida(c.args);
        EXPECT_EQ(!texto.isEmpty(), c.recusa) << c.args.join(' ').toStdString();
        if (c.recusa) {
            // The option is quoted exactly as typed, with the usage on the next line. Indexing
            // args[1] is valid because the refused cases all have a second element.
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Opção desconhecida: ") + c.args[1] + QStringLiteral("\nUso: FilaEventos ")))
                << texto.toStdString();
        }
    }
}
