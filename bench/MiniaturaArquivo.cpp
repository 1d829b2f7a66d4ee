// The thumbnail step as a command of its own, so that it can be timed as a process beside
// other programs' thumbnail commands: fila_miniatura FILE WIDTH HEIGHT writes the letterboxed
// copy of FILE as its folder + "_mini_" + its name.

#include "common/Miniaturas.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fila_miniatura FILE WIDTH HEIGHT\n");
        return 2;
    }
    try {
        RedimensionaJPEG(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
