#pragma once
// Runs the face engine's command program in the background, one run at a time, with a time
// limit: the board's event loop is never held while the engine works, and the caller hears of
// the run's end through a callback.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QProcess;

class MotorFacial {
public:
    enum class Resultado {
        Concluido,    // the program ran to its end (its exit code is the engine's business)
        NaoIniciado,  // the program could not be started
        TempoEsgotado  // the program ran past the limit (or past it since its last line of progress) and was ended
    };

    // `programa` runs in its own folder; `limiteSegundos` bounds each run (a run that reports
    // progress on its standard output gets the whole limit again with each line).
    MotorFacial(QString programa, int limiteSegundos);
    // Ends a run still going, without calling its callback.
    ~MotorFacial();
    MotorFacial(const MotorFacial &) = delete;
    MotorFacial &operator=(const MotorFacial &) = delete;

    // Starts the program with `argumentos` (one list item per argument: a folder with blanks
    // stays one argument) and returns at once. `aoTerminar` is called from the event loop when
    // the run ends, with what the program wrote on its standard output; `aoLinha` with each
    // line of it as it comes. Never two runs at once: a call while one runs is refused (false).
    bool Inicia(const QStringList &argumentos, std::function<void(Resultado, const QByteArray &saida)> aoTerminar,
                std::function<void(const QByteArray &linha)> aoLinha = {});
    bool EmExecucao() const { return processo_ != nullptr; }

    // The time limit of an engine run: "Espera reconhecimento facial" in section "geral" of
    // the settings file, in seconds; 120 when absent or not a positive number.
    static int LimitePadrao();
    int LimiteSegundos() const { return limiteSegundos_; }
    const QString &Programa() const { return programa_; }

private:
    void termina(Resultado resultado);
    void leSaida();

    QString programa_;
    int limiteSegundos_;
    std::unique_ptr<QProcess> processo_;
    QTimer limite_;
    QByteArray saida_;
    qsizetype lido_ = 0;
    std::function<void(Resultado, const QByteArray &)> aoTerminar_;
    std::function<void(const QByteArray &)> aoLinha_;
};
