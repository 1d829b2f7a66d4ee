#pragma once
// The face recognition link of the board: its start, the template sync with the engine
// (TimerReconhecimento) and the file-based identification (TimerReconhecimento_arquivo).
// It owns both timers, the identification file's name and the watermark, and reaches the
// board only through QuadroDoLink.

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>

class QuadroDoLink;

class LinkFacial {
public:
    // `inicializaFacial`: the command line asked for the whole library to be sent again
    // (INICIALIZA_FACIAL). The identification file's name is fixed here, in the engine's folder.
    LinkFacial(QuadroDoLink &quadro, bool inicializaFacial);

    // Starts the link when a "Reconhecimento" folder exists in the current folder: the
    // identification file is removed, the watermark read, the sync timer started. False when
    // the link was not started.
    bool Inicia();

    // One sync pass (SincroniaFacial.cpp), the sync timer's tick. Never entered again while it runs.
    void Sincroniza();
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
    void passoSincronia();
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
};
