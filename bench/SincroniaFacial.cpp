// The face link's sync with the real engine on a demo club of 300 photos, in one run:
//  - the first sync of all 300 photos, the engine taking them in batches against the same
//    engine driven one photo per run (as an engine without the batch form is);
//  - the board's answer to a click on a location while a sync pass runs against an idle
//    board: interleaved rounds, each click posted to the event loop as the window system
//    would and timed until the board has handled it and is back in its loop.
//
//   bench_sincronia_facial [--rodadas N] [--sem-um-a-um]
//
// Prints the machine's load (1-minute average) before and after each part.

#include "Medicao.h"
#include "board/UFilaEventos.h"
#include "common/Implantacao.h"
#include "common/Programa.h"
#include "common/ui/InstalaOperador.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"
#include "face/LinkFacial.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

const char *const kFotosReais[] = {"/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg",
                                   "/usr/lib/python3/dist-packages/skimage/data/astronaut.png"};

QString carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0) : QStringLiteral("?");
}

void executa(const QString &sql)
{
    DM->SQLConnIMG.Open();
    TFDQueryLegado q(&DM->SQLConnIMG.Conexao());
    q.setCommandtext(sql);
    q.ExecSQL();
}

int contaImagens(const QString &sql)
{
    DM->SQLConnIMG.Open();
    TFDQueryLegado q(&DM->SQLConnIMG.Conexao());
    q.setCommandtext(sql);
    q.Open();
    return q.Fields(0).AsInteger();
}

// Turns the event loop, as the board's own would, until `pronto` or `ms` have passed. The
// loop sleeps between events: a waiting loop that spun would take a core from the engine.
void espera(const std::function<bool()> &pronto, int ms)
{
    if (pronto())
        return;
    QDeadlineTimer limite(ms);
    QEventLoop laco;
    QTimer verifica;
    verifica.setTimerType(Qt::PreciseTimer);
    QObject::connect(&verifica, &QTimer::timeout, &laco, [&] {
        if (pronto() || limite.hasExpired())
            laco.quit();
    });
    verifica.start(2);
    laco.exec();
}

// Installs the engine the link runs: the real one, or the real one behind a script that
// answers "--version" as an engine without the batch form does (its usage, exit status 1).
void instalaMotor(const QString &R, bool umAUm)
{
    QFile::remove(R + QStringLiteral("commands"));
    if (umAUm) {
        QFile s(R + QStringLiteral("commands"));
        s.open(QIODevice::WriteOnly);
        s.write(QStringLiteral("#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'uso: commands add <foto> <id>' >&2; exit 1; fi\n"
                               "exec '%1' \"$@\"\n")
                    .arg(QStringLiteral(COMANDOS))
                    .toUtf8());
    } else
        QFile::copy(QStringLiteral(COMANDOS), R + QStringLiteral("commands"));
    QFile(R + QStringLiteral("commands")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The engine's folder as on a new computer, and no template stored: the next pass enrols
// every photo from its picture.
void limpa(const QString &R)
{
    executa(QStringLiteral("delete from FOTOS_TEMPLATE"));
    for (const char *pasta : {"faces", "Encodings"})
        QDir(R + QLatin1String(pasta)).removeRecursively();
    QFile::remove(R + QStringLiteral("conjunto_faces.dat"));
}

double primeiraSincronia(TFrmFilaEventos &quadro, const QString &R, bool umAUm, int *modelos)
{
    limpa(R);
    instalaMotor(R, umAUm);
    LinkFacial link(quadro, true);
    link.Inicia();
    link.TimerReconhecimento().stop();
    QElapsedTimer t;
    t.start();
    link.Sincroniza();
    espera([&] { return !link.Sincronizando(); }, 3600000);
    const double s = t.nsecsElapsed() / 1e9;
    *modelos = contaImagens(QStringLiteral("select count(*) from FOTOS_TEMPLATE"));
    return s;
}

// Times a click on a location panel from the moment its events are posted until the board
// has handled them and its event loop turns again.
class Clique : public QObject {
public:
    double em(PainelClicavel *painel)
    {
        feito_ = false;
        painel->installEventFilter(this);
        QElapsedTimer t;
        t.start();
        const QPointF p(painel->width() / 2.0, painel->height() / 2.0);
        QCoreApplication::postEvent(painel, new QMouseEvent(QEvent::MouseButtonPress, p, painel->mapToGlobal(p), Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(painel, new QMouseEvent(QEvent::MouseButtonRelease, p, painel->mapToGlobal(p), Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
        espera([&] { return feito_; }, 60000);
        painel->removeEventFilter(this);
        return t.nsecsElapsed() / 1e6;
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The press is handled right after this filter; the next turn of the loop finds the
        // board done with it.
        if (e->type() == QEvent::MouseButtonPress)
            QTimer::singleShot(0, this, [this] { feito_ = true; });
        return false;
    }

private:
    bool feito_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    const QStringList args = QCoreApplication::arguments();
    const int rodadas = args.contains(QStringLiteral("--rodadas")) ? args.value(args.indexOf(QStringLiteral("--rodadas")) + 1).toInt() : 9;
    const bool comUmAUm = !args.contains(QStringLiteral("--sem-um-a-um"));

    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());
    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta.path();
    opcoes.settingsFile = pasta.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = 300;
    for (const char *f : kFotosReais)
        if (QFile::exists(QString::fromUtf8(f)))
            opcoes.facePhotos << QString::fromUtf8(f);
    const demo::DemoSummary resumo = demo::buildDemo(opcoes);
    std::printf("demo club: %d members, %d photos (%lld of real faces)\n", resumo.members, resumo.photos,
                static_cast<long long>(opcoes.facePhotos.size()));

    TDM modulo;
    DM = &modulo;
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    espera([&] { return modulo.Configuracoes_realizadas; }, 60000);
    if (!modulo.Configuracoes_realizadas) {
        std::fprintf(stderr, "the data module did not start (%s)\n", qPrintable(modulo.clausulawhere));
        return 1;
    }
    // The link looks for its folder where the program was started.
    QDir::setCurrent(pasta.path());
    const QString R = pasta.filePath(QStringLiteral("Reconhecimento")) + QLatin1Char('/');
    QDir().mkpath(R);
    instalaMotor(R, false);

    TFrmFilaEventos quadro({QStringLiteral("FilaEventos")});
    quadro.FormCreate();
    quadro.show();
    // The board's own link stays still: the passes here are started by hand.
    quadro.LinkReconhecimento().TimerReconhecimento().stop();
    quadro.LinkReconhecimento().TimerReconhecimento_arquivo().stop();
    QCoreApplication::processEvents();
    QList<PainelClicavel *> locais;
    for (PainelClicavel *p : quadro.findChildren<PainelClicavel *>())
        if (p->objectName().startsWith(QLatin1String("Painel_Evento_")))
            locais << p;
    if (locais.size() < 2) {
        std::fprintf(stderr, "the board shows fewer than two locations\n");
        return 1;
    }
    const int total = contaImagens(QStringLiteral("select count(*) from fotos where IDENTIFICACAO_FACIAL = 'T'"));

    // First sync of every photo.
    std::printf("load before the first syncs: %s\n", qPrintable(carga()));
    int modelosLote = 0, modelosUm = 0;
    const double lote = primeiraSincronia(quadro, R, false, &modelosLote);
    std::printf("first sync, %d photos, batches of %d: %.1f s (%d templates stored); load %s\n", total, LinkFacial::kFotosPorLote, lote,
                modelosLote, qPrintable(carga()));
    if (comUmAUm) {
        const double um = primeiraSincronia(quadro, R, true, &modelosUm);
        std::printf("first sync, %d photos, one per engine run: %.1f s (%d templates stored); load %s\n", total, um, modelosUm,
                    qPrintable(carga()));
        std::printf("first sync ratio, batches / one per run: %.3f\n", lote / um);
    }

    // Clicks on a location: idle board against a board whose link is in a pass (each pass
    // enrols 40 photos again through the batch engine). Rounds alternate which goes first.
    limpa(R);
    instalaMotor(R, false);
    LinkFacial link(quadro, false);
    link.Inicia();
    link.TimerReconhecimento().stop();
    link.Sincroniza(); // the first pass: every photo, so later passes find the engine warm
    espera([&] { return !link.Sincronizando(); }, 3600000);
    link.TimerReconhecimento().stop();
    link.TimerReconhecimento_arquivo().stop();
    Clique clique;
    int n = 0;
    auto clica = [&] { return clique.em(locais[static_cast<qsizetype>(n++ % 2)]); };
    std::vector<double> ociosos, emSincronia;
    int semPasso = 0;
    std::printf("load before the clicks: %s\n", qPrintable(carga()));
    clica();
    clica(); // warm-up of both locations
    for (int r = 0; r < rodadas; ++r) {
        for (int k = 0; k < 2; ++k) {
            if ((r + k) % 2 == 0) {
                ociosos.push_back(clica());
                continue;
            }
            const int primeiro = 1 + (r * 40) % (total - 40);
            executa(QStringLiteral("delete from FOTOS_TEMPLATE where id between %1 and %2").arg(primeiro).arg(primeiro + 39));
            executa(QStringLiteral("update fotos set MODIFICACAO = dateadd(%1 second to current_timestamp) where id between %2 and %3")
                        .arg(r + 1)
                        .arg(primeiro)
                        .arg(primeiro + 39));
            link.Sincroniza();
            // Into the engine's run: past its start-up, into the photos.
            QElapsedTimer dentro;
            dentro.start();
            espera([&] { return dentro.elapsed() > 800; }, 800);
            if (!link.Sincronizando())
                ++semPasso;
            emSincronia.push_back(clica());
            espera([&] { return !link.Sincronizando(); }, 600000);
            link.TimerReconhecimento().stop();
            link.TimerReconhecimento_arquivo().stop();
        }
    }
    const double mo = mediana(ociosos), ms = mediana(emSincronia);
    std::vector<double> diferencas;
    for (size_t i = 0; i < ociosos.size() && i < emSincronia.size(); ++i)
        diferencas.push_back(emSincronia[i] - ociosos[i]);
    std::printf("click on a location, %d rounds: idle %.1f ms, during a sync pass %.1f ms (median of per-round differences "
                "%+.1f ms, goal within 200 ms; ratio %.2f); clicks that found the pass already over: %d; load %s\n",
                rodadas, mo, ms, mediana(diferencas), medianaDasRazoes(emSincronia, ociosos), semPasso, qPrintable(carga()));
    return 0;
}
