#include "common/LinhaComando.h"
#include "support/ProgramaSimulado.h"

#include <gtest/gtest.h>

TEST(LinhaComando, OnlyTheFirstArgumentCounts)
{
    struct Caso { QStringList args; bool debug; bool facial; };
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
    testing_support::ProgramaSimulado programa;
    const QString v = QStringLiteral("2.3.4");
    EXPECT_EQ(linhaComando::respostaInformativa({"FilaEventos", "--version"}, v), QStringLiteral("FilaEventos 2.3.4\n"));
    EXPECT_TRUE(linhaComando::respostaInformativa({"FilaEventos", "--help"}, v).startsWith(QStringLiteral("Uso: FilaEventos ")));
    for (const QStringList &outra : {QStringList{"FilaEventos"}, QStringList{"FilaEventos", "DEBUG", "--version"},
                                     QStringList{"FilaEventos", "--VERSION"}, QStringList{"FilaEventos", " --help"}})
        EXPECT_EQ(linhaComando::respostaInformativa(outra, v), QString()) << outra.join(' ').toStdString();
}
