#pragma once
// The soak's station processes: started together, followed through their output, stopped
// (killed) when they run past the time limit, and read back at the end.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct ResultadoEstacao {
    int numero = 0;
    bool terminou = false;   // ended within the time limit
    bool caiu = false;       // ended by a signal
    int codigoSaida = -1;
    int operacoes = 0;       // operations begun
    QString resumo;          // the station's summary line
    QMap<QString, int> mensagens;
    // Each operation's time from its click to the board updated (think time excluded), ms.
    QMap<QString, QList<double>> tempos;
    // Statements each operation prepared and executed on the station's connections.
    QMap<QString, QList<int>> preparadas, executadas;
    QString ultimasLinhasErro;
};

struct ConfiguracaoEstacoes {
    QString programa;        // the station executable
    QString clube, imagens;  // database strings
    int estacoes = 4;
    int operacoes = 100;
    quint32 semente = 1;
    int tempoLimite = 300;   // seconds for all stations
    QString pastaLogs;       // each station's error output goes to a file here
    bool recargaFixa = false; // boards read other stations' commits at the least interval
};

// Runs the stations; `andamento` is called now and then with the operations begun so far by
// all of them (it may take its time: the stations go on meanwhile).
std::vector<ResultadoEstacao> executaEstacoes(const ConfiguracaoEstacoes &c, const std::function<void(int)> &andamento);
