// The template sync of the face link: tells the engine which faces to take in or forget,
// running it in the background so the board answers clicks while a pass goes on.

#include "face/LinkFacial.h"

#include "data/ConfiguracaoCPU.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "face/MotorFacial.h"
#include "face/PassoSincronia.h"
#include "face/PastaReconhecimento.h"
#include "face/QuadroDoLink.h"
#include "face/SqlFacial.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

QByteArray leArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
    return arquivo.readAll();
}

} // namespace

LinkFacial::~LinkFacial() = default;

void LinkFacial::Sincroniza()
{
    // An identification pass in between starts this timer again; its tick must not begin a
    // second pass while one is going.
    if (sincronizando_)
        return;
    sincronizando_ = true;
    timerReconhecimento_.stop();
    try {
        iniciaPasso();
    } catch (const std::exception &e) {
        reportaErro(e);
        terminaPasso(false);
    }
}

void LinkFacial::iniciaPasso()
{
    passo_ = std::make_unique<PassoSincronia>();
    {
        DM->SQLConnIMG.Open();
        TFDQueryLegado fotos(&DM->SQLConnIMG.Conexao());
        fotos.setCommandtext(sqlFacial::FotosAlteradas(dataHoraAtualizacao_));
        fotos.Open();
        for (fotos.First(); !fotos.Eof(); fotos.Next()) {
            ItemSincronia item;
            item.id = fotos.Fields(0).AsInteger();
            item.nId = QString::number(item.id);
            item.modificacao = fotos.Fields(5).AsDateTime();
            if (!fotos.Fields(4).IsNull() && fotos.Fields(7).AsString() == QLatin1String("T")) {
                item.acao = fotos.Fields(8).AsInteger() == 1 ? AcaoSincronia::Template : AcaoSincronia::Inclui;
                item.dados = fotos.Fields(4).AsBytes();
                item.tipoImagem = fotos.Fields(6).AsString();
            }
            passo_->itens.push_back(std::move(item));
        }
    }
    const QString programa = reconhecimento::programaMotor();
    if (!motor_ || motor_->Programa() != programa || motor_->LimiteSegundos() != limiteMotor_)
        motor_ = std::make_unique<MotorFacial>(programa, limiteMotor_);
    if (passo_->itens.empty()) {
        concluiPasso();
        return;
    }
    // Whether the engine takes many photos in one run is asked of each engine program once:
    // an engine without the batch form answers with its usage (or nothing) and is driven one
    // command per run, as always.
    const QFileInfo info(programa);
    const QString sonda = programa + QLatin1Char('@') + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (motorSondado_ == sonda) {
        continuaPasso();
        return;
    }
    status(QStringLiteral("Aguarde reconstruindo biblioteca facial"));
    motor_->Inicia({QStringLiteral("--version")}, [this, sonda](MotorFacial::Resultado resultado, const QByteArray &saida) {
        motorSondado_ = sonda;
        motorTemLote_ = false;
        if (resultado == MotorFacial::Resultado::Concluido)
            for (const QByteArray &linha : saida.split('\n'))
                if (linha.startsWith("capacidades:") && linha.mid(12).simplified().split(' ').contains("lote"))
                    motorTemLote_ = true;
        continuaPasso();
    });
}

void LinkFacial::continuaPasso()
{
    try {
        PassoSincronia &p = *passo_;
        if (p.proximo >= p.itens.size()) {
            concluiPasso();
            return;
        }
        if (motorTemLote_)
            executaLote(p.proximo, std::min(p.itens.size(), p.proximo + kFotosPorLote));
        else
            executaUm(p.proximo);
    } catch (const std::exception &e) {
        reportaErro(e);
        terminaPasso(false);
    }
}

namespace {

// Writes what the engine reads for the item (the photo once, or the stored template when
// the engine's folder lacks it) and fills in its command and status text.
void preparaItem(ItemSincronia &item, const QString &R)
{
    if (item.acao == AcaoSincronia::Template) {
        const QString E = reconhecimento::subpasta(R, QStringLiteral("Encodings"), true) + item.nId + QStringLiteral(".min");
        if (!QFile::exists(E))
            reconhecimento::gravaArquivo(E, item.dados);
        item.argumentos = {QStringLiteral("get"), E};
        item.status = QStringLiteral("Aguarde reconstruindo biblioteca facial - incluindo template: ") + item.nId;
    } else if (item.acao == AcaoSincronia::Inclui) {
        // The photo is written once; a file of the same name in another letter case is the
        // same photo to the engine.
        const QString faces = reconhecimento::subpasta(R, QStringLiteral("faces"), true);
        const QString N = item.nId + QLatin1Char('.') + item.tipoImagem;
        QString nomeFoto = reconhecimento::arquivoSemCaixa(faces, N);
        if (nomeFoto.isEmpty()) {
            reconhecimento::gravaArquivo(faces + N, item.dados);
            nomeFoto = N;
        }
        item.argumentos = {QStringLiteral("add"), faces + nomeFoto, item.nId};
        item.status = QStringLiteral("Aguarde reconstruindo biblioteca facial - incluindo imagem: ") + item.nId;
    } else {
        item.argumentos = {QStringLiteral("del"), item.nId};
        item.status = QStringLiteral("Aguarde reconstruindo biblioteca facial - excluindo: ") + item.nId;
    }
    item.dados.clear(); // on disk now; a pass of many photos need not hold them all
}

} // namespace

void LinkFacial::executaUm(size_t indice)
{
    ItemSincronia &item = passo_->itens[indice];
    preparaItem(item, reconhecimento::pasta());
    status(item.status);
    motor_->Inicia(item.argumentos, [this, indice](MotorFacial::Resultado resultado, const QByteArray &) {
        // One command per run: its exit code is the engine's business, as ever.
        aposExecucao(indice, indice + 1, resultado, {resultado == MotorFacial::Resultado::Concluido});
    });
}

void LinkFacial::executaLote(size_t inicio, size_t fim)
{
    const QString R = reconhecimento::pasta();
    QByteArray lista;
    for (size_t i = inicio; i < fim; ++i) {
        ItemSincronia &item = passo_->itens[i];
        preparaItem(item, R);
        lista += item.argumentos.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    const QString arquivoLista = R + QStringLiteral("lote_sincronia.txt");
    reconhecimento::gravaArquivo(arquivoLista, lista);
    status(passo_->itens[inicio].status);
    // The engine answers "<line> ok" or "<line> erro <why>" as it finishes each item.
    auto feitos = std::make_shared<QList<bool>>(static_cast<qsizetype>(fim - inicio), false);
    auto respondidos = std::make_shared<size_t>(0);
    motor_->Inicia(
        {QStringLiteral("lote"), arquivoLista},
        [this, inicio, fim, feitos, respondidos, arquivoLista](MotorFacial::Resultado resultado, const QByteArray &) {
            QFile::remove(arquivoLista);
            if (resultado == MotorFacial::Resultado::TempoEsgotado) {
                // The face set is written at the end of the run: none of its items counts, and
                // the item in hand is the one named.
                aposExecucao(inicio, std::min(fim, inicio + *respondidos + 1), resultado, {});
                return;
            }
            // Not started: the rows are passed over, as one command per run would pass them.
            aposExecucao(inicio, fim, resultado, *feitos);
        },
        [this, inicio, fim, feitos, respondidos](const QByteArray &linha) {
            const QList<QByteArray> campos = linha.trimmed().split(' ');
            bool numero = false;
            const qsizetype n = campos.value(0).toLongLong(&numero);
            if (!numero || n < 1 || n > feitos->size())
                return;
            (*feitos)[n - 1] = campos.value(1) == "ok";
            *respondidos = std::max(*respondidos, static_cast<size_t>(n));
            if (inicio + *respondidos < fim)
                status(passo_->itens[inicio + *respondidos].status);
        });
}

void LinkFacial::aposExecucao(size_t inicio, size_t fim, MotorFacial::Resultado resultado, const QList<bool> &feitos)
{
    PassoSincronia &p = *passo_;
    try {
        if (resultado == MotorFacial::Resultado::TempoEsgotado) {
            // Not handled: the watermark must stay before these rows. Rows changed together
            // share one stamp, and an earlier row may already have moved the watermark to it.
            const QDateTime deste = p.itens[inicio].modificacao;
            if (deste.isValid() && dataHoraAtualizacao_.isValid() && dataHoraAtualizacao_ >= deste)
                dataHoraAtualizacao_ = deste.addMSecs(-1);
            p.aviso = QStringLiteral("Reconhecimento facial sem resposta em %1 s; a foto %2 será enviada novamente")
                          .arg(limiteMotor_)
                          .arg(p.itens[fim - 1].nId);
            concluiPasso();
            return;
        }
        const QString R = reconhecimento::pasta();
        for (size_t i = inicio; i < fim; ++i) {
            const ItemSincronia &item = p.itens[i];
            // The engine writes the template (and maybe its folder) during its run; an engine
            // that could not be started leaves none, and its rows count as handled all the same.
            const bool feito = resultado == MotorFacial::Resultado::Concluido && feitos.value(static_cast<qsizetype>(i - inicio));
            if (item.acao == AcaoSincronia::Inclui && feito) {
                const QString gerado = reconhecimento::subpasta(R, QStringLiteral("Encodings"), false) + item.nId + QStringLiteral(".min");
                if (QFile::exists(gerado)) {
                    const QByteArray modelo = leArquivo(gerado);
                    ReservaConsulta sqlIMG(DM->sqlIMG);
                    sqlIMG->Close();
                    sqlIMG->setCommandtext(sqlFacial::GravaTemplate(item.id));
                    sqlIMG->Params(0).AsBlob(modelo);
                    sqlIMG->ExecSQL();
                    sqlIMG->Params(0).Clear();
                }
            }
            if (item.modificacao.isValid())
                dataHoraAtualizacao_ = item.modificacao;
            p.tratou = true;
        }
        p.proximo = fim;
    } catch (const std::exception &e) {
        reportaErro(e);
        terminaPasso(false);
        return;
    }
    // The board was closed meanwhile: the program is ending, the rest waits for the next run.
    if (!quadro_.QuadroVisivel()) {
        concluiPasso();
        return;
    }
    continuaPasso();
}

void LinkFacial::concluiPasso()
{
    try {
        if (passo_->tratou)
            GravaConfCPU(QStringLiteral("Data Reconhecimento Facial"), TextoMarca(dataHoraAtualizacao_), QString(), false);
        status(passo_->aviso.isEmpty() ? QStringLiteral("Facial: ") + TextoMarca(dataHoraAtualizacao_) : passo_->aviso);
    } catch (const std::exception &e) {
        reportaErro(e);
        terminaPasso(false);
        return;
    }
    terminaPasso(true);
}

void LinkFacial::terminaPasso(bool concluida)
{
    passo_.reset();
    timerReconhecimento_.setInterval(15000);
    timerReconhecimento_.start();
    if (concluida)
        timerReconhecimentoArquivo_.start();
    sincronizando_ = false;
}
