// The face engine's speed on this machine: watch mode's frames per second over 640 × 480
// frames (each holding one or two enrolled faces, read from a folder as a camera would give
// them), against the floor of only reading those frames; and the time of one "add" (a whole
// run of the program: start, detector load, detection, template and face set written).
// Medians of several runs. Uses the face photos of Debian packages that the tests use.

#include "Medicao.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

const char *const fotos[] = {"/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg",
                             "/usr/lib/python3/dist-packages/skimage/data/astronaut.png"};

cv::Mat quadro640(const cv::Mat &foto, bool espelha, double brilho)
{
    cv::Mat m;
    foto.convertTo(m, -1, brilho, 0);
    if (espelha)
        cv::flip(m, m, 1);
    const double escala = std::min(640.0 / m.cols, 480.0 / m.rows);
    cv::resize(m, m, cv::Size(), escala, escala, cv::INTER_AREA);
    cv::Mat fundo(480, 640, CV_8UC3, cv::Scalar(110, 120, 130));
    m.copyTo(fundo(cv::Rect((640 - m.cols) / 2, (480 - m.rows) / 2, m.cols, m.rows)));
    return fundo;
}

QString roda(const QString &pasta, const QStringList &argumentos, int *codigo)
{
    QProcess p;
    p.setProgram(QStringLiteral(COMANDOS));
    p.setArguments(argumentos);
    p.setWorkingDirectory(pasta);
    p.start();
    p.waitForFinished(-1);
    *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString R = temp.path() + QLatin1Char('/');
    std::vector<cv::Mat> originais;
    for (const char *f : fotos) {
        originais.push_back(cv::imread(f, cv::IMREAD_COLOR));
        if (originais.back().empty()) {
            std::fprintf(stderr, "missing %s (scripts/setup.sh installs it)\n", f);
            return 1;
        }
    }
    int codigo = 0;
    for (size_t i = 0; i < std::size(fotos); ++i) {
        roda(R, {QStringLiteral("add"), QString::fromUtf8(fotos[i]), QString::number(i + 1)}, &codigo);
        if (codigo != 0) {
            std::fprintf(stderr, "add of %s failed\n", fotos[i]);
            return 1;
        }
    }

    const int nQuadros = 120;
    QDir(R).mkpath(QStringLiteral("quadros"));
    for (int i = 0; i < nQuadros; ++i)
        cv::imwrite(QStringLiteral("%1quadros/%2.jpg").arg(R).arg(i, 4, 10, QLatin1Char('0')).toStdString(),
                    quadro640(originais[static_cast<size_t>(i) % originais.size()], i % 3 == 1, 0.6 + 0.1 * (i % 5)));

    // Watch mode's own loop time (its report), so the program's start-up is not counted
    // against the frames.
    std::vector<double> fps;
    long faces = 0;
    for (int r = 0; r < 5; ++r) {
        const QString saida = roda(R, {QStringLiteral("watch"), QStringLiteral("--camera"), R + QStringLiteral("quadros")}, &codigo);
        const QStringList campos = saida.section(QStringLiteral("quadros "), -1).trimmed().split(QLatin1Char(' '));
        if (codigo != 0 || campos.size() < 5) {
            std::fprintf(stderr, "watch failed\n");
            return 1;
        }
        fps.push_back(campos[0].toDouble() / campos[4].toDouble());
        faces = campos[2].toLong();
    }
    std::vector<double> piso;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < nQuadros; ++i)
            cv::imread(QStringLiteral("%1quadros/%2.jpg").arg(R).arg(i, 4, 10, QLatin1Char('0')).toStdString(), cv::IMREAD_COLOR);
        piso.push_back(nQuadros / (static_cast<double>(t.nsecsElapsed()) / 1e9));
    }
    const double fpsMediana = mediana(fps);
    const double pisoMediana = mediana(piso);
    std::printf("watch, 640x480 frames: %.1f frames/s (median of 5 runs of %d frames, %ld faces found per run); "
                "reading the frames alone: %.1f frames/s (x%.1f)\n",
                fpsMediana, nQuadros, faces, pisoMediana, pisoMediana / fpsMediana);

    int n = 0;
    const double add = medianaMs(7, [&]() {
        roda(R, {QStringLiteral("add"), QString::fromUtf8(fotos[n % 2]), QString::number(100 + n)}, &codigo);
        ++n;
    });
    std::printf("add: %.0f ms per run of the program (median of 7)\n", add);
    return 0;
}
