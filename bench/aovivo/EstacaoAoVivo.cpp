// bench_ao_vivo_estacao: the receiving station of the live-refresh benchmark. Starts the data
// module and the real board offscreen against a club on the Firebird server, shows one
// location and prints a line "visto <entry code> <wall clock µs>" as soon as a reload has put
// the card of a new entry in place (from the event loop's next turn after the reload).
//
//   bench_ao_vivo_estacao --clube host:/path/club.fdb --imagens host:/path/imagens.fdb --local <code>
//
// Prints "pronto" once the board shows the location. The SYSDBA password comes from
// FB_TEST_SERVER_PASSWORD.

#include "common/Implantacao.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "data/UDM.h"
#include "board/UFilaEventos.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

qint64 agoraMicros()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Notes every card added to the board's card box and reports the new ones once the reload
// that built them has returned to the event loop.
class Observador : public QObject {
public:
    explicit Observador(TFrmFilaEventos &quadro) : quadro_(quadro)
    {
        for (PainelClicavel *c : cartoes())
            vistos_.insert(c->Tag);
        quadro_.sb->widget()->installEventFilter(this);
        relato_.setSingleShot(true);
        relato_.setInterval(0);
        connect(&relato_, &QTimer::timeout, this, [this] { relata(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::ChildAdded && !relato_.isActive())
            relato_.start();
        return false;
    }

private:
    QList<PainelClicavel *> cartoes() const
    {
        return quadro_.sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly);
    }
    void relata()
    {
        const qint64 agora = agoraMicros();
        for (PainelClicavel *c : cartoes()) {
            if (!c->objectName().startsWith(QLatin1String("painel_familia_")) || vistos_.contains(c->Tag))
                continue;
            vistos_.insert(c->Tag);
            std::printf("visto %d %lld\n", c->Tag, static_cast<long long>(agora));
        }
        std::fflush(stdout);
    }

    TFrmFilaEventos &quadro_;
    QSet<int> vistos_;
    QTimer relato_;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    QCommandLineParser argumentos;
    argumentos.addOption({QStringLiteral("clube"), QStringLiteral("Club database."), QStringLiteral("banco")});
    argumentos.addOption({QStringLiteral("imagens"), QStringLiteral("Images database."), QStringLiteral("banco")});
    argumentos.addOption({QStringLiteral("local"), QStringLiteral("Location code."), QStringLiteral("n")});
    argumentos.process(app);

    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    QFile ini(pasta.path() + QStringLiteral("/tembro.ini"));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(QStringLiteral("[geral]\r\nVersao Firebird=30\r\nBase de dados TEMBRO=%1\r\nBase de dados IMG=%2\r\n")
                  .arg(argumentos.value(QStringLiteral("clube")), argumentos.value(QStringLiteral("imagens")))
                  .toLatin1());
    ini.close();
    implantacao::define(implantacao::SenhaPadraoAdministrador, qEnvironmentVariable("FB_TEST_SERVER_PASSWORD"));
    implantacao::define(implantacao::SuporteServidor, QString());

    TDM modulo;
    DM = &modulo;
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    QElapsedTimer espera;
    espera.start();
    while (!modulo.Configuracoes_realizadas && !aplicacao::terminoSolicitado() &&
           modulo.clausulawhere != QLatin1String("ERROBD") && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!modulo.Configuracoes_realizadas) {
        std::printf("station did not start (%s)\n", qPrintable(modulo.clausulawhere));
        return 4;
    }
    TFrmFilaEventos quadro({QStringLiteral("FilaEventos")});
    quadro.FormCreate();
    quadro.show();
    QCoreApplication::processEvents();
    const int local = argumentos.value(QStringLiteral("local")).toInt();
    PainelClicavel *painel = nullptr;
    for (PainelClicavel *p : quadro.findChildren<PainelClicavel *>())
        if (p->objectName().startsWith(QLatin1String("Painel_Evento_")) && p->Tag == local)
            painel = p;
    if (!painel) {
        std::printf("the board shows no location %d\n", local);
        return 4;
    }
    quadro.SelecionaLocal(painel);
    QCoreApplication::processEvents();
    Observador observador(quadro);
    std::printf("pronto\n");
    std::fflush(stdout);
    return app.exec();
}
