#include "face/MotorFacial.h"

#include "common/ConfiguracaoIni.h"
#include "common/LiteraisSql.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

MotorFacial::MotorFacial(QString programa, int limiteSegundos) : programa_(std::move(programa)), limiteSegundos_(limiteSegundos) {}

int MotorFacial::LimitePadrao()
{
    const QString valor = LeIni(QStringLiteral("Espera reconhecimento facial"), QStringLiteral("geral"), NADATB).trimmed();
    return SoNumeros(valor) && valor.size() < 7 && valor.toInt() > 0 ? valor.toInt() : 120;
}

MotorFacial::Resultado MotorFacial::Executa(const QStringList &argumentos)
{
    QProcess processo;
    processo.setProgram(programa_);
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(QFileInfo(programa_).absolutePath());
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.setStandardInputFile(QProcess::nullDevice());

    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotado = false;
    QObject::connect(&processo, &QProcess::finished, &espera, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &espera, [&]() {
        esgotado = true;
        espera.quit();
    });
    processo.start();
    if (!processo.waitForStarted(-1))
        return Resultado::NaoIniciado;
    limite.start(limiteSegundos_ * 1000);
    if (processo.state() != QProcess::NotRunning)
        espera.exec();
    if (processo.state() == QProcess::NotRunning)
        return Resultado::Concluido;
    processo.kill();
    processo.waitForFinished(5000);
    return esgotado ? Resultado::TempoEsgotado : Resultado::Interrompido;
}
