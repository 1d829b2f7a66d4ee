#pragma once
// The spoken call to court: eSpeak NG renders the text (Brazilian Portuguese voice) to 16-bit
// samples, which Qt Multimedia plays on the default audio output; both through the voice's
// module, loaded on first use (MotorVoz.h). Without an output, without the module, or with
// the voice turned off, it stays silent and says nothing of it.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TocadorVoz;

namespace falaChamada {

// Rendered speech: mono signed 16-bit samples at the synthesiser's rate.
struct Audio {
    int taxa = 0; // samples per second
    QByteArray amostras;
    double segundos() const;
};

// `texto` spoken at `volume` (0 to 100, applied to the samples); empty when the synthesiser or
// its voice is missing.
Audio Sintetiza(const QString &texto, int volume);
// The audio as a WAV file's bytes.
QByteArray Wav(const Audio &audio);

// The setting (per computer): "Fala na chamada" S/N, "Volume da fala" 0..100. On, at 80, by
// default; a computer without an audio output never speaks.
struct Ajuste {
    bool ligada = true;
    int volume = 80;
};
Ajuste LeAjuste();
void GravaAjuste(const Ajuste &ajuste);
bool TemSaidaDeAudio();

} // namespace falaChamada

class FalaChamada : public QObject {
    Q_OBJECT
public:
    explicit FalaChamada(QObject *parent = nullptr);
    ~FalaChamada() override;

    void Configura(const falaChamada::Ajuste &ajuste) { ajuste_ = ajuste; }
    const falaChamada::Ajuste &Ajustes() const { return ajuste_; }
    // Speaks `texto` (replacing what was still being said): false when the voice is off, there
    // is no audio output or nothing could be rendered.
    bool Fala(const QString &texto);
    void Cala();

    // Test seam: the rendered audio goes here instead of to the audio output (which then need
    // not exist); an empty function gives it back to the output.
    void DesviaPara(std::function<void(const falaChamada::Audio &)> destino) { desvio_ = std::move(destino); }

private:
    falaChamada::Ajuste ajuste_;
    std::function<void(const falaChamada::Audio &)> desvio_;
    std::unique_ptr<TocadorVoz> tocador_;
};
