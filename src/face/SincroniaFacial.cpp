// The template sync of the face link: tells the engine which faces to take in or forget.

#include "face/LinkFacial.h"

#include "data/ConfiguracaoCPU.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "face/MotorFacial.h"
#include "face/PastaReconhecimento.h"
#include "face/QuadroDoLink.h"
#include "face/SqlFacial.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <stdexcept>

namespace {

// Set for as long as the object lives, even when the pass ends with an exception.
class Marcador {
public:
    explicit Marcador(bool &marca) : marca_(marca) { marca_ = true; }
    ~Marcador() { marca_ = false; }

private:
    bool &marca_;
};

QByteArray leArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
    return arquivo.readAll();
}

} // namespace

void LinkFacial::Sincroniza()
{
    // The pass lets the event loop run while the engine works; an identification pass in
    // between starts this timer again, and its tick must not begin a second pass.
    if (sincronizando_)
        return;
    const Marcador emAndamento(sincronizando_);
    timerReconhecimento_.stop();
    bool concluida = false;
    try {
        passoSincronia();
        concluida = true;
    } catch (const std::exception &e) {
        reportaErro(e);
    }
    timerReconhecimento_.setInterval(15000);
    timerReconhecimento_.start();
    if (concluida)
        timerReconhecimentoArquivo_.start();
}

void LinkFacial::passoSincronia()
{
    const QString R = reconhecimento::pasta();
    // The rows are read by a query of the pass's own, fetched whole: an identification
    // pass that runs between two rows uses the shared images query and must not move them.
    DM->SQLConnIMG.Open();
    TFDQueryLegado fotos(&DM->SQLConnIMG.Conexao());
    fotos.setCommandtext(sqlFacial::FotosAlteradas(dataHoraAtualizacao_));
    fotos.Open();

    MotorFacial motor(reconhecimento::programaMotor(), limiteMotor_);
    bool tratou = false;
    QString aviso;
    for (fotos.First(); !fotos.Eof(); fotos.Next()) {
        const int id = fotos.Fields(0).AsInteger();
        const QString nId = QString::number(id);
        const bool temTemplate = fotos.Fields(8).AsInteger() == 1;
        MotorFacial::Resultado resultado;
        if (!fotos.Fields(4).IsNull() && fotos.Fields(7).AsString() == QLatin1String("T")) {
            const QString nomeEncodings = reconhecimento::subpasta(R, QStringLiteral("Encodings"), temTemplate);
            const QString E = nomeEncodings + nId + QStringLiteral(".min");
            if (temTemplate) {
                if (!QFile::exists(E))
                    reconhecimento::gravaArquivo(E, fotos.Fields(4).AsBytes());
                status(QStringLiteral("Aguarde reconstruindo biblioteca facial - incluindo template: ") + nId);
                resultado = motor.Executa({QStringLiteral("get"), E});
            } else {
                // The photo is written once; a file of the same name in another letter case
                // is the same photo to the engine.
                const QString faces = reconhecimento::subpasta(R, QStringLiteral("faces"), true);
                const QString N = nId + QLatin1Char('.') + fotos.Fields(6).AsString();
                QString nomeFoto = reconhecimento::arquivoSemCaixa(faces, N);
                if (nomeFoto.isEmpty()) {
                    reconhecimento::gravaArquivo(faces + N, fotos.Fields(4).AsBytes());
                    nomeFoto = N;
                }
                status(QStringLiteral("Aguarde reconstruindo biblioteca facial - incluindo imagem: ") + nId);
                resultado = motor.Executa({QStringLiteral("add"), faces + nomeFoto, nId});
                // The engine writes its template (and maybe the folder) during its run.
                const QString gerado = reconhecimento::subpasta(R, QStringLiteral("Encodings"), false) + nId + QStringLiteral(".min");
                if (resultado == MotorFacial::Resultado::Concluido && QFile::exists(gerado)) {
                    const QByteArray modelo = leArquivo(gerado);
                    ReservaConsulta sqlIMG(DM->sqlIMG);
                    sqlIMG->Close();
                    sqlIMG->setCommandtext(sqlFacial::GravaTemplate(id));
                    sqlIMG->Params(0).AsBlob(modelo);
                    sqlIMG->ExecSQL();
                    sqlIMG->Params(0).Clear();
                }
            }
        } else {
            resultado = motor.Executa({QStringLiteral("del"), nId});
            status(QStringLiteral("Aguarde reconstruindo biblioteca facial - excluindo: ") + nId);
        }
        if (resultado == MotorFacial::Resultado::TempoEsgotado || resultado == MotorFacial::Resultado::Interrompido) {
            // Not handled: the watermark must stay before this row. Rows changed together share
            // one stamp, and the previous row may already have moved the watermark to it.
            const QDateTime deste = fotos.Fields(5).AsDateTime();
            if (deste.isValid() && dataHoraAtualizacao_.isValid() && dataHoraAtualizacao_ >= deste)
                dataHoraAtualizacao_ = deste.addMSecs(-1);
        }
        if (resultado == MotorFacial::Resultado::TempoEsgotado) {
            // Not handled: the next pass sends it again.
            aviso = QStringLiteral("Reconhecimento facial sem resposta em %1 s; a foto %2 será enviada novamente").arg(limiteMotor_).arg(nId);
            break;
        }
        if (resultado == MotorFacial::Resultado::Interrompido)
            break;
        quadro_.RepintaStatus();
        QCoreApplication::processEvents();
        const QDateTime modificacao = fotos.Fields(5).AsDateTime();
        if (modificacao.isValid())
            dataHoraAtualizacao_ = modificacao;
        tratou = true;
        // The board was closed meanwhile: the program is ending, the rest waits for the next run.
        if (!quadro_.QuadroVisivel())
            break;
    }
    if (tratou)
        GravaConfCPU(QStringLiteral("Data Reconhecimento Facial"), TextoMarca(dataHoraAtualizacao_), QString(), false);
    status(aviso.isEmpty() ? QStringLiteral("Facial: ") + TextoMarca(dataHoraAtualizacao_) : aviso);
}
