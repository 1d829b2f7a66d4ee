// Scripts of the data module: a batch of statements run on the club connection as one unit,
// with its progress on the caller's message panel.

#include "data/UDM.h"

#include "common/Cp1252.h"
#include "data/Operador.h"

#include <QFile>

void TDM::CriaLista_FDSCRIPT()
{
    Script = std::make_unique<QStringList>();
}

void TDM::inicializa_CriaLista_FDSCRIPT()
{
    CriaLista_FDSCRIPT();
}

void TDM::FDScriptProgress(int feitos, int total)
{
    if (!GuardaQuemChamou || total <= 0)
        return;
    // Progress is counted in tenths of a percent, as "050.00%" halfway shows.
    const int decimos = static_cast<int>(qint64(feitos) * 1000 / total);
    operador::AtualizaPainel(GuardaQuemChamou, QString::number(feitos) + QLatin1Char('/') + QString::number(total) +
                                                 QStringLiteral("  > ") + QStringLiteral("%1").arg(decimos * 0.1, 6, 'f', 2, QLatin1Char('0')) +
                                                 QLatin1Char('%'));
}

bool TDM::ExecutaSqlScript(QObject *QuemChamou)
{
    if (QuemChamou) {
        operador::MostraPainel(QuemChamou, QStringLiteral("Aguarde, ..............."));
        GuardaQuemChamou = QuemChamou;
    }
    FDScript.setScript(Script ? Script->join(QLatin1Char('\n')) : QString());
    FDScript.onProgress = [this](int feitos, int total) { FDScriptProgress(feitos, total); };
    bool resultado = false;
    try {
        // The whole batch is one transaction: committed when every statement ran, rolled back
        // at the first that fails.
        SQLConnection1.Open();
        FDScript.executeAll(SQLConnection1.Conexao());
        resultado = true;
    } catch (const std::exception &) {
        operador::MensagemSistema(0, QStringLiteral("Erro ao realizar o registro no banco de dados. Erro SQL"));
    }
    FDScript.onProgress = nullptr;
    FDScript.clear();
    if (!QryPadrao.Active() && SQLConnection1.Connected())
        QryPadrao.Open();
    Script.reset();
    if (QuemChamou) {
        operador::FechaPainel(QuemChamou);
        GuardaQuemChamou = nullptr;
    }
    return resultado;
}

QString TDM::ExecutaSqlScript(const QString &NomeArquivo, int maxNumProc, QObject *QuemChamou, const QString &NomeProcedureTMP)
{
    Q_UNUSED(maxNumProc);
    Q_UNUSED(NomeProcedureTMP);
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open %1: %2").arg(NomeArquivo, arquivo.errorString()).toStdString());
    // Script files are written on the club's computers, in their code page.
    CriaLista_FDSCRIPT();
    *Script = cp1252::decodifica(arquivo.readAll()).split(QLatin1Char('\n'));
    ExecutaSqlScript(QuemChamou);
    return QString();
}
