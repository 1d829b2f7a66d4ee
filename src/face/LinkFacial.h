#pragma once
// The face recognition link of the board: its start, the template sync with the engine
// (TimerReconhecimento) and the file-based identification (TimerReconhecimento_arquivo).
// It owns both timers, the identification file's name and the watermark, and reaches the
// board only through QuadroDoLink.

#include "face/MotorFacial.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

class QuadroDoLink;
struct PassoSincronia;

class LinkFacial {
public:
    // `inicializaFacial`: the command line asked for the whole library to be sent again
    // (INICIALIZA_FACIAL). The identification file's name is fixed here, in the engine's folder.
    LinkFacial(QuadroDoLink &quadro, bool inicializaFacial);
    // Ends an engine run still going.
    ~LinkFacial();

    // Starts the link when a "Reconhecimento" folder exists in the current folder: the
    // identification file is removed, the watermark read, the sync timer started. False when
    // the link was not started.
    bool Inicia();

    // Starts one sync pass (SincroniaFacial.cpp), the sync timer's tick, and returns: the
    // engine runs in the background, one run at a time, and the pass goes on from the event
    // loop as each run ends; at its end the sync timer starts again. A tick while a pass is
    // going does nothing.
    void Sincroniza();
    // A sync pass is going.
    bool Sincronizando() const { return sincronizando_; }
    // Photos the engine takes in one run when it offers its batch form ("lote").
    static constexpr int kFotosPorLote = 50;
    // One identification poll (IdentificacaoFacial.cpp), the identification timer's tick.
    void Identifica();

    // The sync timer: 1 s to the first pass, 15 s afterwards.
    QTimer &TimerReconhecimento() { return timerReconhecimento_; }
    // The identification timer: started after the first completed pass; 1 s to its first
    // tick, then 500 ms while no file waits and 3 s after an identification.
    QTimer &TimerReconhecimento_arquivo() { return timerReconhecimentoArquivo_; }
    // The file the engine writes an identification into.
    const QString &Arquivo() const { return arquivo_; }
    // The change time of the last photo row handled (invalid: none, the whole library is sent).
    const QDateTime &DataHoraAtualizacao_face() const { return dataHoraAtualizacao_; }
    bool InicializaFacial() const { return inicializaFacial_; }

    // The watermark as stored and shown: "dd/mm/yyyy hh:mm:ss".
    static QString TextoMarca(const QDateTime &marca);
    // The stored watermark; an invalid QDateTime when `texto` is not a date and time.
    static QDateTime LeMarca(const QString &texto);

    // Tries `acao` up to 20 times, 50 ms apart (the engine may hold a file for a moment);
    // the board goes on painting meanwhile. False when every try failed.
    static bool Tenta(const std::function<bool()> &acao);

private:
    void iniciaPasso();
    void continuaPasso();
    void executaLote(size_t inicio, size_t fim);
    void executaUm(size_t indice);
    void aposExecucao(size_t inicio, size_t fim, MotorFacial::Resultado resultado, const QList<bool> &feitos);
    void concluiPasso();
    void terminaPasso(bool concluida);
    void passoIdentificacao();
    void identificaFoto(const QString &campo);
    // A database or file error ends the pass: shown on the status line and logged; the
    // link goes on at its next tick.
    void reportaErro(const std::exception &e);
    void status(const QString &texto);

    QuadroDoLink &quadro_;
    QTimer timerReconhecimento_;
    QTimer timerReconhecimentoArquivo_;
    QString arquivo_;
    QDateTime dataHoraAtualizacao_;
    bool inicializaFacial_ = false;
    bool sincronizando_ = false;
    bool identificando_ = false;
    int limiteMotor_ = 120;
    std::unique_ptr<PassoSincronia> passo_;
    std::unique_ptr<MotorFacial> motor_;
    // Whether the engine offers its batch form, asked once of each engine program (its path
    // and change time); unknown until then.
    QString motorSondado_;
    bool motorTemLote_ = false;
};
