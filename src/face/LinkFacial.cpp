#include "face/LinkFacial.h"

#include "common/CitaTexto.h"
#include "common/ConfiguracaoIni.h"
#include "common/LogDebug.h"
#include "data/ConfiguracaoCPU.h"
#include "face/MotorFacial.h"
#include "face/PassoSincronia.h"
#include "face/PastaReconhecimento.h"
#include "face/QuadroDoLink.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

LinkFacial::LinkFacial(QuadroDoLink &quadro, bool inicializaFacial)
    : quadro_(quadro), arquivo_(reconhecimento::pasta() + QStringLiteral("tembro_identificacao.txt")),
      inicializaFacial_(inicializaFacial)
{
    // The names the board's timers always had.
    timerReconhecimento_.setObjectName(QStringLiteral("TimerReconhecimento"));
    timerReconhecimento_.setInterval(1000);
    timerReconhecimentoArquivo_.setObjectName(QStringLiteral("TimerReconhecimento_arquivo"));
    timerReconhecimentoArquivo_.setInterval(1000); // its first tick; 500 ms / 3000 ms afterwards
    QObject::connect(&timerReconhecimento_, &QTimer::timeout, &timerReconhecimento_, [this] { Sincroniza(); });
    QObject::connect(&timerReconhecimentoArquivo_, &QTimer::timeout, &timerReconhecimentoArquivo_, [this] { Identifica(); });
}

QString LinkFacial::TextoMarca(const QDateTime &marca)
{
    return marca.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime LinkFacial::LeMarca(const QString &texto)
{
    // Day first, as the program's date settings read it; the time may lack its seconds.
    for (const char *formato : {"d/M/yyyy H:m:s", "d/M/yyyy H:m", "d/M/yyyy"}) {
        const QDateTime lido = QDateTime::fromString(texto.trimmed(), QString::fromLatin1(formato));
        if (lido.isValid())
            return lido;
    }
    return QDateTime();
}

bool LinkFacial::Inicia()
{
    // The folder is looked for where the program was started from.
    if (!QDir(QStringLiteral("Reconhecimento")).exists())
        return false;
    QFile::remove(arquivo_);
    const QString valor = LeConfCPU(QStringLiteral("Data Reconhecimento Facial"), QString(), NADATB);
    dataHoraAtualizacao_ = QDateTime();
    if (!valor.isEmpty()) {
        dataHoraAtualizacao_ = LeMarca(valor);
        if (!dataHoraAtualizacao_.isValid()) {
            // A stored watermark that is not a date counts as none: the whole library is sent
            // again, as on a first start, rather than the link staying off.
            dataHoraAtualizacao_ = QDateTime();
            if (ModoDebug) {
                try {
                    GravaLogDebug(QStringLiteral("Data Reconhecimento Facial invalida: ") + valor, true);
                } catch (const std::exception &) {
                }
            }
        }
    }
    limiteMotor_ = MotorFacial::LimitePadrao();
    timerReconhecimento_.start();
    if (inicializaFacial_)
        dataHoraAtualizacao_ = QDateTime();
    return true;
}

bool LinkFacial::Tenta(const std::function<bool()> &acao)
{
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        if (acao())
            return true;
        QEventLoop espera;
        QTimer::singleShot(50, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return false;
}

void LinkFacial::status(const QString &texto)
{
    quadro_.MostraStatus(texto);
}

void LinkFacial::reportaErro(const std::exception &e)
{
    const QString texto = QStringLiteral("Erro no reconhecimento facial: ") + CitaTextoExterno(QString::fromUtf8(e.what()).simplified(), kLimiteCitacaoErro);
    status(texto);
    quadro_.RepintaStatus();
    if (ModoDebug) {
        try {
            GravaLogDebug(texto, true);
        } catch (const std::exception &) {
            // The status line has told it already.
        }
    }
}
