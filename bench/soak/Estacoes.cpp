/*
 * Runs a set of station programs as child processes and turns what they print into one result per
 * station. The stations are started together; a polling loop then keeps the event loop turning so
 * that their output is parsed line by line as it arrives, and reports the sum of operations begun.
 * When all have ended or the shared time limit is over, the rest are killed, the remaining output
 * is parsed, and the end of each error file is attached. Results come back in station order.
 */
#include "Estacoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

struct Estacao {
    std::unique_ptr<QProcess> processo;
    ResultadoEstacao resultado;
    QByteArray pendente;

    // Output arrives in arbitrary pieces, so only text up to a newline is parsed and the rest
    // waits in `pendente` for the next call. "operat" followed by "ion 7\n" is thus read once, as
    // operation 7.
    void le()
    {
        pendente += processo->readAllStandardOutput();
        for (qsizetype fim; (fim = pendente.indexOf('\n')) >= 0;) {
            const QString linha = QString::fromUtf8(pendente.left(fim));
            pendente.remove(0, fim + 1);
            if (linha.startsWith(QLatin1String("operation ")))
                resultado.operacoes = linha.mid(10).toInt();
            else if (linha.startsWith(QLatin1String("message\t"))) {
                const QStringList partes = linha.split(QLatin1Char('\t'));
                // The text itself may contain tabs, so everything from the third field on is
                // joined again: "message\t3\tA\tB" adds 3 under "A\tB".
                if (partes.size() >= 3)
                    resultado.mensagens[partes.mid(2).join(QLatin1Char('\t'))] += partes[1].toInt();
            } else if (linha.startsWith(QLatin1String("time\t"))) {
                const QStringList partes = linha.split(QLatin1Char('\t'));
                if (partes.size() >= 3)
                    resultado.tempos[partes[1]].append(partes[2].toDouble());
                // The two statement counts are optional; a shorter time line adds a duration but
                // no entry to these lists.
                if (partes.size() >= 5) {
                    resultado.preparadas[partes[1]].append(partes[3].toInt());
                    resultado.executadas[partes[1]].append(partes[4].toInt());
                }
            } else if (linha.startsWith(QLatin1String("station ")))
                resultado.resumo = linha;
        }
    }
};

QString cauda(const QString &arquivo, int linhas)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QStringList todas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The offscreen platform's notice about window size hints says nothing about the station.
    todas.removeIf([](const QString &l) { return l.contains(QLatin1String("propagateSizeHints")); });
    // The start is held at 0 for short files: 3 lines with a limit of 8 would otherwise give -5.
    return todas.mid(std::max<qsizetype>(0, todas.size() - linhas)).join(QLatin1Char('\n'));
}

} // namespace

std::vector<ResultadoEstacao> executaEstacoes(const ConfiguracaoEstacoes &c, const std::function<void(int)> &andamento)
{
    // Sized once and never grown, because the output handlers connected below keep references to
    // the elements.
    std::vector<Estacao> estacoes(static_cast<size_t>(c.estacoes));
    for (int i = 0; i < c.estacoes; ++i) {
        Estacao &e = estacoes[static_cast<size_t>(i)];
        e.resultado.numero = i + 1;
        e.processo = std::make_unique<QProcess>();
        e.processo->setProgram(c.programa);
        // Each station gets its own seed, repeatable from one run to the next: with `semente` 1
        // the first two stations get 1001 and 1002.
        QStringList argumentos{QStringLiteral("--clube"), c.clube, QStringLiteral("--imagens"), c.imagens,
                               QStringLiteral("--estacao"), QString::number(i + 1), QStringLiteral("--operacoes"),
                               QString::number(c.operacoes), QStringLiteral("--semente"),
                               QString::number(c.semente * 1000u + static_cast<quint32>(i) + 1u)};
        if (c.recargaFixa)
            argumentos << QStringLiteral("--recarga-fixa");
        e.processo->setArguments(argumentos);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.processo->setProcessEnvironment(ambiente);
        e.processo->setStandardErrorFile(QStringLiteral("%1/estacao-%2.err").arg(c.pastaLogs).arg(i + 1));
        QObject::connect(e.processo.get(), &QProcess::readyReadStandardOutput, [&e] { e.le(); });
        e.processo->start();
    }

    QElapsedTimer relogio;
    relogio.start();
    auto emAndamento = [&] {
        for (const Estacao &e : estacoes)
            if (e.processo->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    // The limit is shared by all stations, not given to each; widening to 64 bits before
    // multiplying keeps large values from overflowing.
    while (emAndamento() && relogio.elapsed() < qint64(c.tempoLimite) * 1000) {
        QEventLoop espera;
        QTimer::singleShot(200, &espera, &QEventLoop::quit);
        espera.exec();
        int feitas = 0;
        for (const Estacao &e : estacoes)
            feitas += e.resultado.operacoes;
        andamento(feitas);
    }

    std::vector<ResultadoEstacao> resultados;
    for (Estacao &e : estacoes) {
        if (e.processo->state() != QProcess::NotRunning) {
            e.processo->kill();
            e.processo->waitForFinished(5000);
        } else {
            e.resultado.terminou = true;
            e.resultado.caiu = e.processo->exitStatus() == QProcess::CrashExit;
            // An exit code means nothing after a crash, so -1 stands in its place.
            e.resultado.codigoSaida = e.resultado.caiu ? -1 : e.processo->exitCode();
        }
        // Picks up output still buffered in the process object, including what a killed station
        // had written.
        e.le();
        e.resultado.ultimasLinhasErro = cauda(QStringLiteral("%1/estacao-%2.err").arg(c.pastaLogs).arg(e.resultado.numero), 8);
        resultados.push_back(e.resultado);
    }
    return resultados;
}
