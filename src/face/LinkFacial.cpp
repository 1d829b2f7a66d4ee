#include "face/LinkFacial.h"

#include "common/ConfiguracaoIni.h"
#include "common/LogDebug.h"
#include "data/ConfiguracaoCPU.h"
#include "face/MotorFacial.h"
#include "board/UFilaEventos.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>

LinkFacial::LinkFacial(TFrmFilaEventos &quadro) : quadro_(quadro) {}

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
    QFile::remove(quadro_.Arquivo);
    const QString valor = LeConfCPU(QStringLiteral("Data Reconhecimento Facial"), QString(), NADATB);
    quadro_.DataHoraAtualizacao_face = QDateTime();
    if (!valor.isEmpty()) {
        quadro_.DataHoraAtualizacao_face = LeMarca(valor);
        if (!quadro_.DataHoraAtualizacao_face.isValid()) {
            // A stored watermark that is not a date counts as none: the whole library is sent
            // again, as on a first start, rather than the link staying off.
            quadro_.DataHoraAtualizacao_face = QDateTime();
            if (ModoDebug) {
                try {
                    GravaLogDebug(QStringLiteral("Data Reconhecimento Facial invalida: ") + valor, true);
                } catch (const std::exception &) {
                }
            }
        }
    }
    limiteMotor_ = MotorFacial::LimitePadrao();
    quadro_.TimerReconhecimento->start();
    if (quadro_.InicializaFacial)
        quadro_.DataHoraAtualizacao_face = QDateTime();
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
    quadro_.lblBio->setText(texto);
}

void LinkFacial::reportaErro(const std::exception &e)
{
    const QString texto = QStringLiteral("Erro no reconhecimento facial: ") + QString::fromUtf8(e.what()).simplified();
    status(texto);
    quadro_.lblBio->repaint();
    if (ModoDebug) {
        try {
            GravaLogDebug(texto, true);
        } catch (const std::exception &) {
            // The status line has told it already.
        }
    }
}

void TFrmFilaEventos::TimerReconhecimentoTimer()
{
    linkFacial_->Sincroniza();
}

void TFrmFilaEventos::TimerReconhecimento_arquivoTimer()
{
    linkFacial_->Identifica();
}
