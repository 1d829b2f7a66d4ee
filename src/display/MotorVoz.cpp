// Loading of the voice's module on first use.

#include "display/MotorVoz.h"

#include "common/Programa.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

namespace motorVoz {

namespace {

// Finds the voice module's file, resolves its entry point and keeps the outcome for later callers,
// failures included. One process-wide record holds the attempt flag, the motor and the error text.
// Its mutex stays locked through the whole load, so callers arriving together wait and then get
// the same result.
struct Estado {
    QMutex guarda;
    QString arquivoDeTeste;
    bool tentado = false;
    MotorVoz *motor = nullptr;
    QString erro;
};

Estado &estado()
{
    static Estado e;
    return e;
}

} // namespace

QStringList Candidatos()
{
    const QDir pasta(programa::pasta());
    // From a program folder /usr/bin, the second path cleans up to
    // /usr/lib/filaeventos/modulos/filaeventos-voz.so.
    return {pasta.filePath(QString::fromLatin1(kArquivo)),
            QDir::cleanPath(pasta.filePath(QStringLiteral("../lib/filaeventos/modulos/") + QString::fromLatin1(kArquivo)))};
}

MotorVoz *Carregado()
{
    Estado &e = estado();
    QMutexLocker trava(&e.guarda);
    if (e.tentado)
        return e.motor;
    // Set before the outcome is known, so a failed load is remembered too and later calls return
    // nullptr at once.
    e.tentado = true;
    e.erro.clear();
    QString arquivo = e.arquivoDeTeste;
    if (arquivo.isEmpty()) {
        for (const QString &candidato : Candidatos()) {
            if (QFileInfo::exists(candidato)) {
                arquivo = candidato;
                break;
            }
        }
    }
    if (arquivo.isEmpty()) {
        e.erro = QStringLiteral("módulo de voz não encontrado: ") + Candidatos().join(QStringLiteral(", "));
        return nullptr;
    }
    // Never unloaded: the players it made may outlive anyone who asked for them.
    auto *biblioteca = new QLibrary(arquivo);
    const auto cria = reinterpret_cast<CriaMotorVoz>(biblioteca->resolve(kEntradaMotorVoz));
    // resolve() loads the library itself, so null covers both a failed load and a missing entry
    // point.
    if (!cria) {
        e.erro = biblioteca->errorString();
        delete biblioteca;
        return nullptr;
    }
    e.motor = cria();
    if (!e.motor)
        e.erro = QStringLiteral("o módulo de voz não criou o sintetizador");
    return e.motor;
}

QString ErroCarga()
{
    Estado &e = estado();
    QMutexLocker trava(&e.guarda);
    return e.erro;
}

void UsaArquivo(const QString &arquivo)
{
    Estado &e = estado();
    QMutexLocker trava(&e.guarda);
    e.arquivoDeTeste = arquivo;
    e.tentado = false;
    // The previous motor is forgotten, not deleted.
    e.motor = nullptr;
}

} // namespace motorVoz
