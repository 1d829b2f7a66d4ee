// The face link with the real face engine in its "Reconhecimento" folder: the sync pass enrols
// the marked photos through it and stores its templates; a face the engine then sees in a
// frame enters its member into the selected queue. Real face photos from Debian packages.

#include "face/LinkFacialDeTeste.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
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
