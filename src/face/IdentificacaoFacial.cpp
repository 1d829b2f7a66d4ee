// The file-based identification of the face link: the engine writes the id of a recognised
// photo row into the identification file, and its member goes into the selected queue.

#include "face/LinkFacial.h"

#include "common/CitaTexto.h"
#include "common/LiteraisSql.h"
#include "common/ui/Dialogos.h"
#include "common/ui/PainelMensagem.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"
#include "face/QuadroDoLink.h"
#include "face/SqlFacial.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

const QString kInconsistencia = QStringLiteral("FACIAL COM INCONSISTENCIA NO CADASTRO");

// The fields of a line: "," is the only separator, blanks belong to the fields, and a field
// enclosed in double quotes may hold commas (a doubled quote inside stands for one).
QStringList campos(const QString &linha)
{
    QStringList lista;
    if (linha.isEmpty())
        return lista;
    QString campo;
    qsizetype i = 0;
    while (true) {
        if (i < linha.size() && linha.at(i) == QLatin1Char('"')) {
            for (++i; i < linha.size(); ++i) {
                if (linha.at(i) == QLatin1Char('"')) {
                    if (i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"'))
                        ++i;
                    else {
                        ++i;
                        break;
                    }
                }
                campo += linha.at(i);
            }
        }
        while (i < linha.size() && linha.at(i) != QLatin1Char(','))
            campo += linha.at(i++);
        lista << campo;
        campo.clear();
        if (i >= linha.size())
            break;
        ++i; // the comma
    }
    return lista;
}

// The engine writes one short id per line; a first line longer than this is no
// identification, and reading it whole would hold the board and its memory for as long as
// the file is big.
constexpr qsizetype kLimiteLinha = 4096;

// The first line, without its line break; nullopt when it is longer than kLimiteLinha.
// Reads at most kLimiteLinha + 2 bytes ("\r\n"), whatever the file's size.
std::optional<QString> primeiraLinha(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(CitaTextoExterno(caminho), arquivo.errorString()).toStdString());
    QByteArray linha = arquivo.read(kLimiteLinha + 2);
    const qsizetype fim = linha.indexOf('\n');
    if (fim >= 0)
        linha.truncate(fim);
    else if (!arquivo.atEnd())
        return std::nullopt;
    if (linha.endsWith('\r'))
        linha.chop(1);
    if (linha.size() > kLimiteLinha)
        return std::nullopt;
    return QString::fromLatin1(linha);
}

} // namespace

void LinkFacial::Identifica()
{
    // The panel lets the event loop run; with both timers stopped nothing starts another
    // poll, but a caller outside the timers might.
    if (identificando_)
        return;
    identificando_ = true;
    timerReconhecimento_.stop();
    timerReconhecimentoArquivo_.stop();
    try {
        passoIdentificacao();
    } catch (const std::exception &e) {
        // A placeholder left by a pass that failed would read as an empty identification.
        const QFileInfo marcador(arquivo_);
        if (marcador.exists() && marcador.size() == 0)
            QFile::remove(arquivo_);
        FechaPainelMensagem(quadro_.JanelaDoLink());
        reportaErro(e);
    }
    identificando_ = false;
    timerReconhecimentoArquivo_.start();
    timerReconhecimento_.start();
}

void LinkFacial::passoIdentificacao()
{
    const QString &Arquivo = arquivo_;
    if (!QFile::exists(Arquivo)) {
        quadro_.MostraStatus(QString());
        timerReconhecimentoArquivo_.setInterval(500);
        return;
    }
    MostraPainelMensagem(quadro_.JanelaDoLink(), QStringLiteral("Aguarde, ..............."));
    const QString trabalho = Arquivo + QStringLiteral("_2");
    AtualizaPainelMensagem(quadro_.JanelaDoLink(), QStringLiteral("Limpando ambiente (etapa 1) ..."));
    // Taking the file over: the engine may still hold it for a moment.
    const bool movido = Tenta([&]() {
        if (QFileInfo::exists(trabalho) && !QFile::remove(trabalho))
            return false;
        return QFile::rename(Arquivo, trabalho);
    });
    if (!movido) {
        // Left where it is for the next poll.
        FechaPainelMensagem(quadro_.JanelaDoLink());
        status(QStringLiteral("Arquivo de identificação facial ocupado; nova tentativa na próxima leitura"));
        timerReconhecimentoArquivo_.setInterval(500);
        return;
    }
    AtualizaPainelMensagem(quadro_.JanelaDoLink(), QStringLiteral("Limpando ambiente (etapa 2) ..."));
    if (quadro_.LocalSelecionado() == -1) {
        dialogos::MostraMensagem(QStringLiteral("Selecione primeiro a fila"));
        FechaPainelMensagem(quadro_.JanelaDoLink());
        return;
    }
    // The empty placeholder tells the engine that the board is handling an identification.
    // One the engine wrote since the move is kept as it is.
    {
        QFile marcador(Arquivo);
        if (marcador.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            marcador.close();
    }
    const std::optional<QString> linha = primeiraLinha(trabalho);
    QFile::remove(trabalho);

    const QStringList lista = linha ? campos(*linha) : QStringList();
    AtualizaPainelMensagem(quadro_.JanelaDoLink(), QStringLiteral("Realizando a consulta ..."));
    if (!linha)
        status(QStringLiteral("Arquivo de identificação facial recusado: primeira linha com mais de %1 caracteres").arg(kLimiteLinha));
    else if (!lista.isEmpty() && SoNumeros(lista.first()))
        identificaFoto(lista.first());

    // Only the placeholder goes: a file that holds an identifier now is the engine's next
    // identification, read at the next poll.
    if (QFileInfo(Arquivo).exists() && QFileInfo(Arquivo).size() == 0) {
        const bool apagado = Tenta([&]() {
            const QFileInfo agora(Arquivo);
            // Written meanwhile: it stays, nothing to wait for.
            return !agora.exists() || agora.size() > 0 || QFile::remove(Arquivo);
        });
        if (!apagado)
            status(QStringLiteral("Arquivo de identificação facial ocupado; nova tentativa na próxima leitura"));
    }
    FechaPainelMensagem(quadro_.JanelaDoLink());
    timerReconhecimentoArquivo_.setInterval(3000);
}

void LinkFacial::identificaFoto(const QString &campo)
{
    bool cabe = false;
    const qlonglong id = campo.toLongLong(&cabe);
    // More digits than a row id can have: no such row.
    if (!cabe || id > std::numeric_limits<int>::max())
        return;
    int codigo = 0;
    QString tipo;
    int dependente = 0;
    {
        DM->SQLConnIMG.Open();
        ReservaConsulta ibQryIMG(DM->ibQryIMG);
        ibQryIMG->Close();
        ibQryIMG->setCommandtext(sqlFacial::PessoaDaFoto());
        ibQryIMG->Params(0).AsInteger(static_cast<int>(id));
        ibQryIMG->Open();
        if (ibQryIMG->IsEmpty()) {
            ibQryIMG->Close();
            return;
        }
        codigo = ibQryIMG->Fields(1).AsInteger();
        tipo = ibQryIMG->Fields(2).AsString();
        dependente = ibQryIMG->Fields(3).IsNull() ? 0 : ibQryIMG->Fields(3).AsInteger();
        ibQryIMG->Close();
    }
    if (tipo == QLatin1String("98")) {
        dialogos::MostraMensagem(QStringLiteral("Colaborador nao é aceito na FILA"));
        status(kInconsistencia);
        return;
    }
    if (tipo == QLatin1String("89") && dependente == 0) {
        status(kInconsistencia);
        return;
    }
    int cota = 0;
    QString nome;
    {
        ReservaConsulta quni(DM->quni);
        quni->Close();
        quni->setCommandtext(sqlFacial::Titular(codigo));
        quni->Open();
        const bool achou = !quni->IsEmpty();
        if (achou) {
            cota = quni->Fields(0).AsInteger();
            nome = quni->Fields(1).AsString();
        }
        quni->Close();
        // A photo of a member the register does not know would make an entry without a name.
        if (!achou) {
            status(kInconsistencia);
            return;
        }
    }
    // For a dependant's face the member himself (the holder) goes into the queue.
    quadro_.IncluiIdentificado(cota, nome, QStringLiteral("acertar facial"), QStringLiteral("acertar facial"));
}
