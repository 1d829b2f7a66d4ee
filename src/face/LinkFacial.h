#pragma once
// The face recognition link of the board: its start, the template sync with the engine
// (TimerReconhecimento) and the file-based identification (TimerReconhecimento_arquivo).
// The board owns the timers and forwards their ticks here.

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

class TFrmFilaEventos;

class LinkFacial {
public:
    explicit LinkFacial(TFrmFilaEventos &quadro);

    // Starts the link when a "Reconhecimento" folder exists in the current folder: the
    // identification file is removed, the watermark read, the sync timer started. False when
    // the link was not started.
    bool Inicia();

    // One sync pass (SincroniaFacial.cpp). Never entered again while it runs.
    void Sincroniza();
    // One identification poll (IdentificacaoFacial.cpp).
    void Identifica();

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

    TFrmFilaEventos &quadro_;
    bool sincronizando_ = false;
    bool identificando_ = false;
    int limiteMotor_ = 120;
};
