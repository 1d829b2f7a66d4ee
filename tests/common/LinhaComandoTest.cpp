#include "common/LinhaComando.h"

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
