#pragma once
// Runs the face engine's command program once and waits for it, with a time limit, while
// the event loop goes on (the board keeps painting and its timers keep running).

#include <QString>
#include <QStringList>

class MotorFacial {
public:
    enum class Resultado {
        Concluido,    // the program ran to its end (its exit code is the engine's business)
        NaoIniciado,  // the program could not be started
        TempoEsgotado, // the program ran past the limit and was ended
        Interrompido   // the wait was ended from outside (the program is quitting); the program was ended
    };

    // `programa` runs in its own folder; `limiteSegundos` bounds each run.
    MotorFacial(QString programa, int limiteSegundos);

    // Runs the program with `argumentos` (one list item per argument: a folder with blanks
    // stays one argument).
    Resultado Executa(const QStringList &argumentos);

    // The time limit of an engine run: "Espera reconhecimento facial" in section "geral" of
    // the settings file, in seconds; 120 when absent or not a positive number.
    static int LimitePadrao();

private:
    QString programa_;
    int limiteSegundos_;
};
