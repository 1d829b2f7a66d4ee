// The voice's module (filaeventos-voz): eSpeak NG renders the text, Qt Multimedia plays it on
// the default audio output. Loaded by the program on first use (MotorVoz.h).

#include "display/MotorVoz.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QMutex>

#include <espeak-ng/speak_lib.h>

#include <memory>

namespace {

// Renders text to 16-bit mono samples and plays such samples on the default output. The
// synthesiser delivers its audio in blocks to a static callback, which appends them to the
// caller's array through a shared pointer set only while a rendering runs. The rate returned with
// the samples has to be passed on to the player.
inline constexpr const char *kVoz = "pt-br";

QAudioFormat formato(int taxa)
{
    QAudioFormat f;
    f.setSampleRate(taxa);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

class Tocador : public TocadorVoz {
public:
    Tocador(const QAudioDevice &saida, const QByteArray &amostras, int taxa) : amostras_(amostras), buffer_(&amostras_)
    {
        buffer_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(saida, formato(taxa));
        sink_->start(&buffer_);
    }
    ~Tocador() override { sink_->stop(); }
    bool Tocando() const override { return sink_->error() == QAudio::NoError; }

private:
    // The order of these members matters: the buffer points at the samples and the sink reads the
    // buffer, so the sink, declared last, is destroyed first.
    QByteArray amostras_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

class Espeak : public MotorVoz {
public:
    int Sintetiza(const QString &texto, QByteArray &amostras) override
    {
        // eSpeak keeps global state: one rendering at a time.
        QMutexLocker trava(&sintetizador_);
        if (!inicia())
            return 0;
        const QByteArray utf8 = texto.toUtf8();
        // Set for each rendering: the synthesiser's state is the process's, this module's
        // only while it renders.
        espeak_SetSynthCallback(recebe);
        destino_ = &amostras;
        // The size counts the closing zero byte: "olá" is 4 bytes in UTF-8, so 5 are passed.
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        destino_ = nullptr;
        return taxa_;
    }

    bool TemSaida() override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    TocadorVoz *Toca(const QByteArray &amostras, int taxa) override
    {
        const QAudioDevice saida = QMediaDevices::defaultAudioOutput();
        if (saida.isNull() || taxa <= 0 || !saida.isFormatSupported(formato(taxa)))
            return nullptr;
        return new Tocador(saida, amostras, taxa);
    }

private:
    static int recebe(short *wav, int quantas, espeak_EVENT *)
    {
        // `quantas` counts samples of two bytes each: 1000 samples append 2000 bytes.
        if (wav && quantas > 0 && destino_)
            destino_->append(reinterpret_cast<const char *>(wav), qsizetype(quantas) * 2);
        // Zero lets the synthesis go on; 1 would abort it.
        return 0;
    }

    bool inicia()
    {
        // Tried once, under the lock Sintetiza holds; a failure is not retried.
        if (!tentado_) {
            tentado_ = true;
            taxa_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            // Without the voice the rate drops to 0, so nothing is spoken in another language's
            // voice.
            if (taxa_ > 0 && espeak_SetVoiceByName(kVoz) != EE_OK)
                taxa_ = 0;
        }
        return taxa_ > 0;
    }

    QMutex sintetizador_;
    bool tentado_ = false;
    int taxa_ = 0;
    // Static because the callback receives no object pointer.
    static inline QByteArray *destino_ = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT MotorVoz *filaeventos_motor_voz()
{
    // Built on the first call and owned by the module: callers must not delete it.
    static Espeak motor;
    return &motor;
}
