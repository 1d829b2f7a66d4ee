#pragma once
// What one front-desk operator does at the board, at random from a seed: adds a team of one or
// two members, draws the queue, sends the head team to a court, releases a court, removes
// marked cards, or chooses a location again. The court dialog is answered with one of the
// offered courts after a think time of 0-200 ms, during which the station keeps processing
// events, as a window does while its operator looks at it; marking cards takes such a time
// too.

#include <QList>
#include <QMap>
#include <QString>
#include <random>

class TFrmFilaEventos;
class QDialog;

class OperacoesEstacao {
public:
    OperacoesEstacao(TFrmFilaEventos &quadro, int estacao, quint32 semente);
    ~OperacoesEstacao();

    // Chooses the station's first location. False when the board shows none.
    bool escolheLocalInicial();
    // Runs one random operation and returns its name. An error that escapes the board is
    // shown through the application's error handler, as the program's event loop would.
    QString executaUma();

    const QMap<QString, int> &porTipo() const { return porTipo_; }
    // How long the last operation took from its click until the board showed its outcome,
    // without the operator's think time, in milliseconds.
    double ultimaDuracao() const { return ultimaDuracao_; }
    int errosNaoTratados() const { return errosNaoTratados_; }
    // Court dialogs that offered no court (closed with "Fecha").
    int dialogosSemQuadra() const { return semQuadra_; }

private:
    int sorteia(int limite); // 0 .. limite-1
    void inclui();
    void sorteio();
    void entrada();
    void saida();
    void remove();
    void trocaLocal();
    int respondeQuadra(QDialog *dialogo);
    // 0-200 ms of the operator's time, the station processing events meanwhile.
    void pensa();

    TFrmFilaEventos &quadro_;
    int estacao_;
    std::mt19937 aleatorio_;
    QList<int> membros_;
    QMap<int, QString> nomes_;
    int equipes_ = 0;
    QMap<QString, int> porTipo_;
    int errosNaoTratados_ = 0;
    int semQuadra_ = 0;
    qint64 pensadoNs_ = 0; // think time within the operation under way
    double ultimaDuracao_ = 0;
};
