#pragma once
// The synthesiser and the audio output of the call's voice, behind an interface: they live in
// a module of their own (filaeventos-voz), loaded the first time the voice is used. Their
// libraries (eSpeak NG, Qt Multimedia, and what those load: codecs, the sound server's client)
// would otherwise be loaded at every start of the program, which speaks only on a public
// display.

#include <QByteArray>
#include <QString>
#include <QStringList>

// A playing of samples; deleting it stops it.
class TocadorVoz {
public:
    virtual ~TocadorVoz() = default;
    // Whether it started without an error.
    virtual bool Tocando() const = 0;
};

class MotorVoz {
public:
    virtual ~MotorVoz() = default;
    // `texto` in the Brazilian Portuguese voice, as mono signed 16-bit samples appended to
    // `amostras`; returns their rate (samples per second), 0 when the synthesiser or its
    // voice is missing.
    virtual int Sintetiza(const QString &texto, QByteArray &amostras) = 0;
    // Whether the computer has a default audio output.
    virtual bool TemSaida() = 0;
    // Plays `amostras` (mono signed 16-bit at `taxa`) on the default output; nullptr when
    // there is none or it cannot play them. `amostras` is copied.
    virtual TocadorVoz *Toca(const QByteArray &amostras, int taxa) = 0;
};

// The module's entry point: its only exported name.
using CriaMotorVoz = MotorVoz *(*)();
inline constexpr const char *kEntradaMotorVoz = "filaeventos_motor_voz";

namespace motorVoz {

// The module's file name.
inline constexpr const char *kArquivo = "filaeventos-voz.so";
// Where the module is looked for, in order: beside the program (a portable copy, the build
// folder), then in the package's folder of private libraries.
QStringList Candidatos();
// The motor, loading the module the first time; nullptr when it is missing or does not load
// (the voice then stays silent). Loaded once per process and never unloaded.
MotorVoz *Carregado();
// Why the last load failed (empty when it did not).
QString ErroCarga();
// Test seam: the module file to load instead of the candidates (empty: the candidates); the
// next use loads again.
void UsaArquivo(const QString &arquivo);

} // namespace motorVoz
