// soak_estacao: one front-desk station of the multi-station soak. Starts the data module and
// the queue board offscreen against a club database on a Firebird server, runs a bounded
// number of random operations from a seed and prints what it did and what it was told.
//
//   soak_estacao --clube host:/path/club.fdb --imagens host:/path/imagens.fdb
//                --estacao 1 --operacoes 100 --semente 7 [--espera-bloqueio 10]
//
// The server's SYSDBA password comes from FB_TEST_SERVER_PASSWORD. Exit status: 0 done,
// 2 the program asked to end itself, 3 an error escaped the board or a message that no
// operation gives was shown, 4 the station did not start.
// Output: a line "operation <n> <name>" before each operation, a line
// "time<TAB><name><TAB><ms><TAB><prepared><TAB><executed>" after it (statements prepared and
// executed on both connections), a line "message<TAB><count><TAB><text>" for each kind of
// message, and a one-line summary.

#include "MensagensContadas.h"
#include "OperacoesEstacao.h"

#include "common/Implantacao.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "data/UDM.h"
#include "board/UFilaEventos.h"
#include "data/RecargaAoVivo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The station's own settings file, beside the simulated program.
void escreveIni(const QString &pasta, const QString &clube, const QString &imagens, const QString &espera)
{
    QFile ini(pasta + QStringLiteral("/tembro.ini"));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString texto = QStringLiteral("[geral]\r\nVersao Firebird=30\r\nBase de dados TEMBRO=%1\r\nBase de dados IMG=%2\r\n")
                        .arg(clube, imagens);
    // Without the option the key is left out altogether, rather than written empty, so the program
    // falls back on its own setting.
    if (!espera.isEmpty())
        texto += QStringLiteral("Espera bloqueio=%1\r\n").arg(espera);
    ini.write(texto.toLatin1());
}

// Start-up goes on in the event loop after the create call returns, so events are pumped until the
// module reports itself configured. A request to end, the "ERROBD" mark or 60 s also stop the
// loop, but only the configured flag makes the result true.
bool iniciaModulo(TDM &modulo)
{
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    QElapsedTimer relogio;
    relogio.start();
    while (!modulo.Configuracoes_realizadas && !aplicacao::terminoSolicitado() &&
           modulo.clausulawhere != QLatin1String("ERROBD") && relogio.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return modulo.Configuracoes_realizadas;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A value already set is respected, so the station can also be watched on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    QCommandLineParser argumentos;
    argumentos.addOption({QStringLiteral("clube"), QStringLiteral("Club database."), QStringLiteral("banco")});
    argumentos.addOption({QStringLiteral("imagens"), QStringLiteral("Images database."), QStringLiteral("banco")});
    argumentos.addOption({QStringLiteral("estacao"), QStringLiteral("Station number."), QStringLiteral("n"), QStringLiteral("1")});
    argumentos.addOption({QStringLiteral("operacoes"), QStringLiteral("Operations to run."), QStringLiteral("n"), QStringLiteral("100")});
    argumentos.addOption({QStringLiteral("semente"), QStringLiteral("Random seed."), QStringLiteral("n"), QStringLiteral("1")});
    argumentos.addOption({QStringLiteral("espera-bloqueio"), QStringLiteral("Lock wait in seconds."), QStringLiteral("s")});
    argumentos.addOption({QStringLiteral("recarga-fixa"), QStringLiteral("Read other stations' commits at the least interval, however slow the reads.")});
    argumentos.process(app);
    const int estacao = argumentos.value(QStringLiteral("estacao")).toInt();
    const int operacoes = argumentos.value(QStringLiteral("operacoes")).toInt();

    QTemporaryDir pasta;
    // The simulated program folder, the settings file and the deployment values must all be in
    // place before the data module is created, because it starts from them.
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    escreveIni(pasta.path(), argumentos.value(QStringLiteral("clube")), argumentos.value(QStringLiteral("imagens")),
               argumentos.value(QStringLiteral("espera-bloqueio")));
    implantacao::define(implantacao::SenhaPadraoAdministrador, qEnvironmentVariable("FB_TEST_SERVER_PASSWORD"));
    implantacao::define(implantacao::SuporteServidor, QString());

    // Declared before the data module and the board, so it is already there for messages given
    // during start-up and outlives both.
    MensagensContadas mensagens;
    TDM modulo;
    // The global pointer is set before the module is created, so code that goes through it during
    // start-up finds this object.
    DM = &modulo;
    if (!iniciaModulo(modulo)) {
        std::printf("station %d: did not start (%s)\n", estacao, qPrintable(modulo.clausulawhere));
        return 4;
    }
    TFrmFilaEventos quadro({QStringLiteral("FilaEventos")});
    quadro.FormCreate();
    // Passing the least interval for both arguments leaves no room for it to grow when reads are
    // slow.
    if (argumentos.isSet(QStringLiteral("recarga-fixa")))
        quadro.Recarga()->DefineIntervalo(TFrmFilaEventos::IntervaloRecargaMs, TFrmFilaEventos::IntervaloRecargaMs);
    quadro.show();
    QCoreApplication::processEvents();

    QElapsedTimer relogio;
    relogio.start();
    int feitas = 0;
    {
        // Holds a reference to the board, so it lives in an inner block and is gone before the
        // board is destroyed.
        OperacoesEstacao operador(quadro, estacao, argumentos.value(QStringLiteral("semente")).toUInt());
        if (!operador.escolheLocalInicial()) {
            std::printf("station %d: the board shows no location or the club no member\n", estacao);
            return 4;
        }
        // The counter lives outside the loop because the summary prints it. An operation during
        // which the program asks to end is still counted, as the increment comes before the test.
        for (; feitas < operacoes && !aplicacao::terminoSolicitado(); ++feitas) {
            // Flushed before the operation runs, so if the station hangs or crashes, the last line
            // names the operation it was in.
            std::printf("operation %d\n", feitas + 1);
            std::fflush(stdout);
            // Adds one counter over the club and images connections. The counters only serve as
            // differences: 120 before and 127 after an operation mean 7 statements.
            const auto contagem = [&modulo](quint64 (fb::Connection::*contador)() const) {
                return (modulo.SQLConnection1.Conexao().*contador)() + (modulo.SQLConnIMG.Conexao().*contador)();
            };
            const quint64 preparadas = contagem(&fb::Connection::preparedStatements);
            const quint64 executadas = contagem(&fb::Connection::executedStatements);
            const QString tipo = operador.executaUma();
            std::printf("time\t%s\t%.3f\t%llu\t%llu\n", qPrintable(tipo), operador.ultimaDuracao(),
                        static_cast<unsigned long long>(contagem(&fb::Connection::preparedStatements) - preparadas),
                        static_cast<unsigned long long>(contagem(&fb::Connection::executedStatements) - executadas));
            // Events handled here, such as live reloads, fall after this operation's counts and
            // before the next one's, so their statements are charged to neither.
            QCoreApplication::processEvents();
        }

        // The full texts go out here, one line per kind, because the summary below cuts them
        // short.
        for (auto it = mensagens.porTexto().begin(); it != mensagens.porTexto().end(); ++it)
            std::printf("message\t%d\t%s\n", it.value(), qPrintable(it.key()));
        QStringList tipos;
        for (auto it = operador.porTipo().begin(); it != operador.porTipo().end(); ++it)
            tipos << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        int total = 0;
        QStringList porTexto;
        for (auto it = mensagens.porTexto().begin(); it != mensagens.porTexto().end(); ++it) {
            total += it.value();
            // Cut to 48 characters to keep the summary on one readable line.
            porTexto << QStringLiteral("%1 × \"%2\"").arg(it.value()).arg(it.key().left(48));
        }
        std::printf("station %d: %d operations (%s) in %.1f s; live reloads %d; court dialogs without a court %d; "
                    "uncaught errors %d; ended itself: %s; messages %d, unexpected %d%s%s\n",
                    estacao, feitas, qPrintable(tipos.join(QStringLiteral(", "))), relogio.elapsed() / 1000.0,
                    quadro.Recarga()->Feitas(),
                    operador.dialogosSemQuadra(), operador.errosNaoTratados(), aplicacao::terminoSolicitado() ? "yes" : "no",
                    total, mensagens.inesperadas(), porTexto.isEmpty() ? "" : ": ",
                    qPrintable(porTexto.join(QStringLiteral("; "))));
        // Flushed before the exit status is chosen, so the summary is out even if tearing down the
        // board and the data module goes wrong.
        std::fflush(stdout);
        // Tested before the errors, so a station that ended itself returns 2 even when it also had
        // uncaught errors or unexpected messages.
        if (aplicacao::terminoSolicitado())
            return 2;
        if (operador.errosNaoTratados() > 0 || mensagens.inesperadas() > 0)
            return 3;
    }
    return 0;
}
