// eSpeak NG rendering, the WAV form of it for tests, the setting and the playing through Qt
// Multimedia.

#include "display/FalaChamada.h"

#include "data/ConfiguracaoCPU.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QMutex>
#include <QtEndian>

#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace falaChamada {

namespace {

// eSpeak keeps global state: one initialisation, one rendering at a time.
QMutex sintetizador;
int taxa = 0; // samples per second; <= 0: not available
QByteArray *destino = nullptr;

int recebe(short *wav, int quantas, espeak_EVENT *)
{
    if (wav && quantas > 0 && destino)
        destino->append(reinterpret_cast<const char *>(wav), qsizetype(quantas) * 2);
    return 0;
}

bool inicia()
{
    static bool tentado = false;
    if (!tentado) {
        tentado = true;
        taxa = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (taxa > 0) {
            espeak_SetSynthCallback(recebe);
            if (espeak_SetVoiceByName(kVoz) != EE_OK)
                taxa = 0;
        }
    }
    return taxa > 0;
}

} // namespace

double Audio::segundos() const
{
    const int porSegundo = formato.bytesForDuration(1000000);
    return porSegundo > 0 ? double(amostras.size()) / porSegundo : 0.0;
}

Audio Sintetiza(const QString &texto, int volume)
{
    Audio audio;
    QMutexLocker trava(&sintetizador);
    if (!inicia() || texto.trimmed().isEmpty())
        return audio;
    const QByteArray utf8 = texto.toUtf8();
    destino = &audio.amostras;
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    destino = nullptr;
    audio.formato.setSampleRate(taxa);
    audio.formato.setChannelCount(1);
    audio.formato.setSampleFormat(QAudioFormat::Int16);
    // The volume is applied to the samples, so what is heard is what a rendering measures.
    const double ganho = std::clamp(volume, 0, 100) / 100.0;
    auto *amostra = reinterpret_cast<qint16 *>(audio.amostras.data());
    for (qsizetype i = 0; i < audio.amostras.size() / 2; ++i)
        amostra[i] = qint16(std::lround(amostra[i] * ganho));
    return audio;
}

QByteArray Wav(const Audio &audio)
{
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&le), 4);
    };
    auto u16 = [&wav](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&le), 2);
    };
    const quint32 taxaWav = quint32(audio.formato.sampleRate());
    const quint16 canais = quint16(std::max(1, audio.formato.channelCount()));
    wav.append("RIFF");
    u32(36 + quint32(audio.amostras.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(canais);
    u32(taxaWav);
    u32(taxaWav * canais * 2);
    u16(quint16(canais * 2));
    u16(16);
    wav.append("data");
    u32(quint32(audio.amostras.size()));
    wav.append(audio.amostras);
    return wav;
}

Ajuste LeAjuste()
{
    Ajuste ajuste;
    // Off by default where there is nothing to hear it (a display computer without sound).
    const QString padrao = TemSaidaDeAudio() ? QStringLiteral("S") : QStringLiteral("N");
    const QString ligada = LeConfCPU(QStringLiteral("Fala na chamada"), QString(), padrao).trimmed().toUpper();
    ajuste.ligada = !(ligada.startsWith(QLatin1Char('N')) || ligada == QLatin1String("0") || ligada == QLatin1String("F"));
    bool ok = false;
    const int volume = LeConfCPU(QStringLiteral("Volume da fala"), QString(), QStringLiteral("80")).trimmed().toInt(&ok);
    ajuste.volume = ok ? std::clamp(volume, 0, 100) : 80;
    return ajuste;
}

void GravaAjuste(const Ajuste &ajuste)
{
    GravaConfCPU(QStringLiteral("Fala na chamada"), ajuste.ligada ? QStringLiteral("S") : QStringLiteral("N"), QString(), true);
    GravaConfCPU(QStringLiteral("Volume da fala"), QString::number(std::clamp(ajuste.volume, 0, 100)), QString(), true);
}

bool TemSaidaDeAudio()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

} // namespace falaChamada

FalaChamada::FalaChamada(QObject *parent) : QObject(parent) {}

FalaChamada::~FalaChamada()
{
    Cala();
}

void FalaChamada::Cala()
{
    if (saida_)
        saida_->stop();
    saida_.reset();
    buffer_.reset();
}

bool FalaChamada::Fala(const QString &texto)
{
    if (!ajuste_.ligada || ajuste_.volume <= 0)
        return false;
    // Without an output nothing is rendered (the seam aside): silence, not an error.
    QAudioDevice saida;
    if (!desvio_) {
        saida = QMediaDevices::defaultAudioOutput();
        if (saida.isNull())
            return false;
    }
    const falaChamada::Audio audio = falaChamada::Sintetiza(texto, ajuste_.volume);
    if (audio.amostras.isEmpty())
        return false;
    if (desvio_) {
        desvio_(audio);
        return true;
    }
    if (!saida.isFormatSupported(audio.formato))
        return false;
    Cala();
    tocando_ = audio.amostras;
    buffer_ = std::make_unique<QBuffer>(&tocando_);
    buffer_->open(QIODevice::ReadOnly);
    saida_ = std::make_unique<QAudioSink>(saida, audio.formato);
    saida_->start(buffer_.get());
    return saida_->error() == QAudio::NoError;
}
