// The call's rendering with its volume, the WAV form of it for tests, the setting and the
// playing, through the voice's module.

#include "display/FalaChamada.h"

#include "data/ConfiguracaoCPU.h"
#include "display/MotorVoz.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace falaChamada {

double Audio::segundos() const
{
    return taxa > 0 ? double(amostras.size()) / (2.0 * taxa) : 0.0;
}

Audio Sintetiza(const QString &texto, int volume)
{
    Audio audio;
    MotorVoz *motor = motorVoz::Carregado();
    if (!motor || texto.trimmed().isEmpty())
        return audio;
    audio.taxa = motor->Sintetiza(texto, audio.amostras);
    if (audio.taxa <= 0) {
        audio.amostras.clear();
        return audio;
    }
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
    const quint32 taxaWav = quint32(audio.taxa);
    const quint16 canais = 1;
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
    MotorVoz *motor = motorVoz::Carregado();
    return motor && motor->TemSaida();
}

} // namespace falaChamada

FalaChamada::FalaChamada(QObject *parent) : QObject(parent) {}

FalaChamada::~FalaChamada()
{
    Cala();
}

void FalaChamada::Cala()
{
    tocador_.reset();
}

bool FalaChamada::Fala(const QString &texto)
{
    if (!ajuste_.ligada || ajuste_.volume <= 0)
        return false;
    // Without an output nothing is rendered (the seam aside): silence, not an error.
    if (!desvio_ && !falaChamada::TemSaidaDeAudio())
        return false;
    const falaChamada::Audio audio = falaChamada::Sintetiza(texto, ajuste_.volume);
    if (audio.amostras.isEmpty())
        return false;
    if (desvio_) {
        desvio_(audio);
        return true;
    }
    Cala();
    tocador_.reset(motorVoz::Carregado()->Toca(audio.amostras, audio.taxa));
    return tocador_ && tocador_->Tocando();
}
