#include "face/MotorFacial.h"

#include "common/ConfiguracaoIni.h"
#include "common/LiteraisSql.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

MotorFacial::MotorFacial(QString programa, int limiteSegundos) : programa_(std::move(programa)), limiteSegundos_(limiteSegundos)
{
    limite_.setSingleShot(true);
    QObject::connect(&limite_, &QTimer::timeout, &limite_, [this]() {
        if (!processo_)
            return;
        processo_->disconnect();
        processo_->kill();
        processo_->waitForFinished(5000);
        termina(Resultado::TempoEsgotado);
    });
}

MotorFacial::~MotorFacial()
{
    if (processo_) {
        processo_->disconnect();
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

int MotorFacial::LimitePadrao()
{
    const QString valor = LeIni(QStringLiteral("Espera reconhecimento facial"), QStringLiteral("geral"), NADATB).trimmed();
    return SoNumeros(valor) && valor.size() < 7 && valor.toInt() > 0 ? valor.toInt() : 120;
}

bool MotorFacial::Inicia(const QStringList &argumentos, std::function<void(Resultado, const QByteArray &)> aoTerminar,
                         std::function<void(const QByteArray &)> aoLinha)
{
    if (processo_)
        return false;
    aoTerminar_ = std::move(aoTerminar);
    aoLinha_ = std::move(aoLinha);
    saida_.clear();
    lido_ = 0;
    processo_ = std::make_unique<QProcess>();
    QProcess *p = processo_.get();
    p->setProgram(programa_);
    p->setArguments(argumentos);
    p->setWorkingDirectory(QFileInfo(programa_).absolutePath());
    // Its messages still reach the board's terminal; its standard output tells the progress
    // of a long run.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // The engine's work can wait; the operator's clicks cannot: on a front-desk computer of
    // two cores a run at the same priority slows the board down.
    p->setChildProcessModifier([]() { [[maybe_unused]] const int prioridade = ::nice(10); });
#endif
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [this]() { leSaida(); });
    QObject::connect(p, &QProcess::finished, p, [this]() {
        leSaida();
        termina(Resultado::Concluido);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [this, p](QProcess::ProcessError erro) {
        if (erro != QProcess::FailedToStart)
            return;
        // Reported from inside start() on some systems: the caller hears of it from the event
        // loop all the same, never before Inicia has returned.
        p->disconnect();
        QTimer::singleShot(0, &limite_, [this, p]() {
            if (processo_.get() == p)
                termina(Resultado::NaoIniciado);
        });
    });
    limite_.start(limiteSegundos_ * 1000);
    p->start();
    return true;
}

void MotorFacial::leSaida()
{
    if (!processo_)
        return;
    saida_ += processo_->readAllStandardOutput();
    bool progrediu = false;
    for (qsizetype fim; (fim = saida_.indexOf('\n', lido_)) >= 0; lido_ = fim + 1) {
        progrediu = true;
        if (aoLinha_)
            aoLinha_(saida_.mid(lido_, fim - lido_));
    }
    // A run that reports each item done is alive: the limit bounds each item, as it bounds
    // each run of one command.
    if (progrediu && limite_.isActive())
        limite_.start(limiteSegundos_ * 1000);
}

void MotorFacial::termina(Resultado resultado)
{
    limite_.stop();
    // Called from the process's own signals: it goes once they have returned.
    QProcess *p = processo_.release();
    p->disconnect();
    p->deleteLater();
    auto aoTerminar = std::move(aoTerminar_);
    aoTerminar_ = nullptr;
    aoLinha_ = nullptr;
    const QByteArray saida = std::move(saida_);
    saida_.clear();
    // The callback may start the next run, or end this object: nothing of it is used after.
    if (aoTerminar)
        aoTerminar(resultado, saida);
}
