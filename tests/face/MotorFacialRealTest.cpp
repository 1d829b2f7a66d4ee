// The face link with the real face engine in its "Reconhecimento" folder: the sync pass enrols
// the marked photos through it and stores its templates; a face the engine then sees in a
// frame enters its member into the selected queue. Real face photos from Debian packages.

#include "face/LinkFacialDeTeste.h"

#include <QImage>
#include <QPainter>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::LinkFacialDeTeste;

namespace {

const QString kHopper = QStringLiteral("/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg");
const QString kAstronauta = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/astronaut.png");

QByteArray arquivo(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString() << " is missing (scripts/setup.sh installs it)";
    return f.readAll();
}

// A camera's 640 × 480 frame with the photo in it, mirrored.
void quadroCom(const QString &foto, const QString &destino)
{
    QImage q(640, 480, QImage::Format_RGB32);
    q.fill(QColor(150, 150, 150));
    const QImage f = QImage(foto).mirrored(true, false).scaled(640, 480, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter(&q).drawImage((640 - f.width()) / 2, (480 - f.height()) / 2, f);
    ASSERT_TRUE(q.save(destino, "JPG"));
}

// Runs the engine in watch mode over `quadros` as the club would, from its folder.
void vigia(const QString &R, const QString &quadros)
{
    QProcess p;
    p.setProgram(R + QStringLiteral("commands"));
    p.setArguments({QStringLiteral("watch"), QStringLiteral("--camera"), quadros});
    p.setWorkingDirectory(R);
    p.start();
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The members the link entered, in order.
QStringList fila(LinkFacialDeTeste &t)
{
    QStringList linhas;
    for (const QString &e : t.porta.entradas)
        linhas << e.section(QLatin1Char(' '), 0, 0);
    return linhas;
}

} // namespace

TEST(MotorFacialReal, SyncedPhotosAreRecognisedInAFrameAndEnterTheQueue)
{
    LinkFacialDeTeste t;
    QFile::remove(t.R + QStringLiteral("commands"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOTOR_FACIAL_REAL), t.R + QStringLiteral("commands")));
    QFile(t.R + QStringLiteral("commands")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString d = QStringLiteral("2026-12-01T10:00:00");
    const int hopper = t.foto(1003, 0, 0, arquivo(kHopper), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int astronauta = t.foto(1004, 0, 0, arquivo(kAstronauta), QStringLiteral("PNG"), QStringLiteral("T"), d);
    const int semFace = t.foto(1005, 0, 0, LinkFacialDeTeste::jpegDeCor(QSize(300, 400), Qt::blue), QStringLiteral("jpg"), QStringLiteral("T"), d);
    t.abreLink();
    t.seleciona(10);
    t.sincroniza();
    EXPECT_TRUE(t.modeloGuardado(hopper).startsWith("FACEMIN1"));
    EXPECT_TRUE(t.modeloGuardado(astronauta).startsWith("FACEMIN1"));
    EXPECT_EQ(t.modeloGuardado(semFace), QByteArray("<none>")) << "a photo without a face has no template";

    const QString quadros = t.R + QStringLiteral("quadros/");
    QDir().mkpath(quadros);
    ASSERT_NO_FATAL_FAILURE(quadroCom(kAstronauta, quadros + QStringLiteral("0001.jpg")));
    ASSERT_NO_FATAL_FAILURE(vigia(t.R, quadros));
    t.link->Identifica();
    EXPECT_EQ(fila(t), QStringList{QStringLiteral("1004")});

    // After a full resync on a machine whose engine lost its face set, the stored templates
    // ("get") are enough.
    QFile::remove(t.R + QStringLiteral("conjunto_faces.dat"));
    QDir(t.R + QStringLiteral("Encodings")).removeRecursively();
    QDir(t.R + QStringLiteral("faces")).removeRecursively();
    t.abreLink({QStringLiteral("FilaEventos"), QStringLiteral("INICIALIZA_FACIAL")});
    t.seleciona(10);
    t.sincroniza();
    EXPECT_TRUE(QFile::exists(t.R + QStringLiteral("Encodings/%1.min").arg(hopper))) << "the board gives the template back";
    QFile::remove(quadros + QStringLiteral("0001.jpg"));
    ASSERT_NO_FATAL_FAILURE(quadroCom(kHopper, quadros + QStringLiteral("0001.jpg")));
    ASSERT_NO_FATAL_FAILURE(vigia(t.R, quadros));
    t.link->Identifica();
    EXPECT_EQ(fila(t), (QStringList{QStringLiteral("1004"), QStringLiteral("1003")}));
}

// Many photos go to the real engine in batches (it says it takes them); every face is
// enrolled and two of them are then identified in frames.
TEST(MotorFacialReal, ABatchSyncEnrolsEveryPhotoInFewRuns)
{
    LinkFacialDeTeste t;
    // The real engine behind a recorder: each run's first arguments go to "execucoes.log".
    QFile::remove(t.R + QStringLiteral("commands"));
    {
        QFile s(t.R + QStringLiteral("commands"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> execucoes.log\nexec '%1' \"$@\"\n").arg(QStringLiteral(MOTOR_FACIAL_REAL)).toUtf8());
    }
    QFile(t.R + QStringLiteral("commands")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray hopper = arquivo(kHopper), astronauta = arquivo(kAstronauta);
    // More photos than one batch holds: the two faces, each again and again under other rows,
    // and rows whose photo has no face.
    const int n = LinkFacial::kFotosPorLote + 12;
    QList<int> ids;
    for (int i = 0; i < n; ++i) {
        const QByteArray dados = i % 3 == 2 ? LinkFacialDeTeste::jpegDeCor(QSize(120, 160), Qt::darkGreen) : (i % 3 ? astronauta : hopper);
        ids << t.foto(1003 + i % 3, 0, 0, dados, i % 3 == 1 ? QStringLiteral("PNG") : QStringLiteral("jpg"), QStringLiteral("T"),
                      QStringLiteral("2026-12-01T10:%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    t.abreLink();
    t.seleciona(10);
    t.sincroniza();
    const QStringList execucoes = QString::fromUtf8(LinkFacialDeTeste::le(t.R + QStringLiteral("execucoes.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(execucoes, (QStringList{QStringLiteral("--version"), QStringLiteral("lote"), QStringLiteral("lote")}));
    EXPECT_FALSE(QFile::exists(t.R + QStringLiteral("lote_sincronia.txt"))) << "the list goes with its run";
    for (int i = 0; i < n; ++i) {
        if (i % 3 == 2)
            EXPECT_EQ(t.modeloGuardado(ids[i]), QByteArray("<none>")) << i;
        else
            EXPECT_TRUE(t.modeloGuardado(ids[i]).startsWith("FACEMIN1")) << i;
    }
    EXPECT_EQ(t.status(), QStringLiteral("Facial: ") + LinkFacial::TextoMarca(t.link->DataHoraAtualizacao_face()));
    EXPECT_EQ(t.link->DataHoraAtualizacao_face(), QDateTime(QDate(2026, 12, 1), QTime(10, (n - 1) / 60, (n - 1) % 60)));

    // Each face is enrolled under many rows of its member: whichever the engine names, the
    // member is the same.
    const QString quadros = t.R + QStringLiteral("quadros/");
    QDir().mkpath(quadros);
    ASSERT_NO_FATAL_FAILURE(quadroCom(kHopper, quadros + QStringLiteral("0001.jpg")));
    ASSERT_NO_FATAL_FAILURE(vigia(t.R, quadros));
    t.link->Identifica();
    ASSERT_NO_FATAL_FAILURE(quadroCom(kAstronauta, quadros + QStringLiteral("0001.jpg")));
    ASSERT_NO_FATAL_FAILURE(vigia(t.R, quadros));
    t.link->Identifica();
    EXPECT_EQ(fila(t), (QStringList{QStringLiteral("1003"), QStringLiteral("1004")}));
}

// The face demo: its scene (scripts/cena-facial.sh) shows both faces, and both members enter
// the queue though the board takes no report while the engine sees them one after the other
// (as during the first sync pass): the second report waits for the first to be taken.
TEST(MotorFacialReal, BothFacesOfTheDemoSceneEnterTheQueue)
{
    LinkFacialDeTeste t;
    QFile::remove(t.R + QStringLiteral("commands"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MOTOR_FACIAL_REAL), t.R + QStringLiteral("commands")));
    QFile(t.R + QStringLiteral("commands")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString d = QStringLiteral("2026-12-01T10:00:00");
    t.foto(1003, 0, 0, arquivo(kHopper), QStringLiteral("jpg"), QStringLiteral("T"), d);
    t.foto(1004, 0, 0, arquivo(kAstronauta), QStringLiteral("PNG"), QStringLiteral("T"), d);
    t.abreLink();
    t.seleciona(10);
    t.sincroniza();

    const QString quadros = t.R + QStringLiteral("quadros");
    QProcess cena;
    cena.start(QStringLiteral("bash"), {QStringLiteral(FILA_FONTES "/scripts/cena-facial.sh"), quadros, kHopper, kAstronauta});
    ASSERT_TRUE(cena.waitForFinished(60000));
    ASSERT_EQ(cena.exitCode(), 0) << cena.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(quadros).entryList(QDir::Files).size(), 30);

    // The scene ten times faster than the demo plays it, again and again.
    QProcess vigia;
    vigia.setProgram(t.R + QStringLiteral("commands"));
    vigia.setArguments({QStringLiteral("watch"), QStringLiteral("--camera"), quadros, QStringLiteral("--quadros-por-segundo"),
                        QStringLiteral("10"), QStringLiteral("--ritmo-real"), QStringLiteral("--repete"),
                        QStringLiteral("--intervalo-repeticao"), QStringLiteral("300")});
    vigia.setWorkingDirectory(t.R);
    vigia.start();
    ASSERT_TRUE(vigia.waitForStarted());
    QByteArray relatos;
    QDeadlineTimer limite(20000);
    while (relatos.count("identificado") < 2 && !limite.hasExpired() && vigia.state() == QProcess::Running) {
        vigia.waitForReadyRead(500);
        relatos += vigia.readAllStandardOutput();
    }
    EXPECT_EQ(relatos.count("identificado"), 2) << "the engine saw: " << relatos.toStdString();

    // Now the board polls, as its identification timer does.
    QDeadlineTimer espera(15000);
    while (t.porta.entradas.size() < 2 && !espera.hasExpired()) {
        t.link->Identifica();
        QTest::qWait(200);
    }
    vigia.kill();
    vigia.waitForFinished();
    EXPECT_EQ(fila(t), (QStringList{QStringLiteral("1003"), QStringLiteral("1004")}));
}
