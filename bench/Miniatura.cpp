// The thumbnail of a 12-megapixel photo. In process: GeraMiniatura end to end on an embedded
// images database against its floor (one transaction with one fetch, a 1/8 TurboJPEG decode,
// the letterbox, the encode and one update). As processes: our thumbnail command against
// vipsthumbnail and ImageMagick's convert with a JPEG size hint, on the same file and box.
// Rounds are interleaved; the figures are medians and medians of per-round ratios.

#include "Medicao.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "common/Implantacao.h"
#include "common/JpegCodec.h"
#include "common/Miniaturas.h"
#include "common/Programa.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <turbojpeg.h>

namespace {

constexpr int kLargura = 120, kAltura = 160; // the images database's thumbnail box
// Key of the one row this benchmark inserts. `miniaturaGuardada` selects by `codigo` alone and
// `confere` wants exactly one row, so the demo data must not use this number.
constexpr int kCodigo = 900001;

// A 4000 x 3000 photo with detail everywhere (gradients and noise compress like a photo).
QByteArray fotoDe12MP()
{
    QImage foto(4000, 3000, QImage::Format_RGB888);
    // The fixed seed gives the same pixels on every run, so the times of different runs measure
    // the same picture.
    QRandomGenerator rng(12);
    for (int y = 0; y < foto.height(); ++y) {
        uchar *linha = foto.scanLine(y);
        for (int x = 0; x < foto.width(); ++x) {
            // Each ramp tops out at 249 (3999 / 16, 2999 / 12, 6998 / 28) and the noise adds 0 to
            // 23. The sum can reach 272, which the mask wraps to 16 near the far edge.
            linha[3 * x] = static_cast<uchar>((x / 16 + rng.bounded(24)) & 0xFF);
            linha[3 * x + 1] = static_cast<uchar>((y / 12 + rng.bounded(24)) & 0xFF);
            linha[3 * x + 2] = static_cast<uchar>(((x + y) / 28 + rng.bounded(24)) & 0xFF);
        }
    }
    return jpeg::encode(foto, 90);
}

// Unlike an assert, the condition is evaluated in every build. Callers rely on that, since they
// pass calls that do the real work, such as the decode and the encode. Nothing in `main` catches
// the exception, so a failure ends the program before any figure is printed.
void exige(bool condicao, const char *o_que)
{
    if (!condicao)
        throw std::runtime_error(o_que);
}

// A file that cannot be opened gives the invalid size -1 x -1, which never equals the box.
QSize tamanhoDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? jpeg::imageSize(f.readAll()) : QSize();
}

// The floor's thumbnail: 1/8 decode straight into a buffer, a smooth scale into the drawn
// rectangle, rows copied into a white box, one encode.
QByteArray miniaturaDoPiso(tjhandle d, tjhandle c, const QByteArray &foto, const QRect &destino)
{
    const auto *dados = reinterpret_cast<const unsigned char *>(foto.constData());
    const auto tamanho = static_cast<unsigned long>(foto.size());
    int w = 0, h = 0, sub = 0, cor = 0;
    exige(tjDecompressHeader3(d, dados, tamanho, &w, &h, &sub, &cor) == 0, "floor: header");
    const tjscalingfactor oitavo{1, 8};
    // `TJSCALED` rounds up, as the decoder does: 4000 x 3000 becomes 500 x 375. The buffer must
    // have exactly these dimensions before the decode writes into it.
    const int sw = TJSCALED(w, oitavo), sh = TJSCALED(h, oitavo);
    QImage reduzida(sw, sh, QImage::Format_RGB888);
    // The pitch comes from `bytesPerLine` because QImage pads its rows to four bytes; width times
    // three would skew the picture for widths where padding appears.
    exige(tjDecompress2(d, dados, tamanho, reduzida.bits(), sw, static_cast<int>(reduzida.bytesPerLine()), sh, TJPF_RGB,
                        TJFLAG_FASTDCT) == 0,
          "floor: decode");
    // The aspect ratio is ignored because `destino` already fixes the drawn size, and the copy
    // below counts on it.
    const QImage desenhada = reduzida.scaled(destino.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage caixa(kLargura, kAltura, QImage::Format_RGB888);
    // White goes in first; whatever `destino` does not cover keeps it as the letterbox margin.
    caixa.fill(Qt::white);
    // Row by row, because the two images may differ in width and pitch. Three bytes a pixel holds
    // only while both are RGB888. Nothing here checks bounds: `main` verifies beforehand that
    // `destino` lies inside the box.
    for (int y = 0; y < desenhada.height(); ++y)
        std::memcpy(caixa.scanLine(destino.top() + y) + 3 * destino.left(), desenhada.constScanLine(y),
                    static_cast<size_t>(3 * desenhada.width()));
    // A null pointer makes TurboJPEG allocate the output buffer itself, which is why it goes back
    // through `tjFree`.
    unsigned char *saida = nullptr;
    unsigned long bytes = 0;
    exige(tjCompress2(c, caixa.constBits(), kLargura, static_cast<int>(caixa.bytesPerLine()), kAltura, TJPF_RGB, &saida, &bytes,
                      TJSAMP_420, QualidadeMiniatura, 0) == 0,
          "floor: encode");
    // This constructor copies the bytes, so the TurboJPEG buffer can be released right after.
    QByteArray jpeg(reinterpret_cast<const char *>(saida), static_cast<qsizetype>(bytes));
    tjFree(saida);
    return jpeg;
}

// Runs a command to its end, so a timed call covers process start, work and exit. A program that
// cannot start, takes over 60 seconds, crashes or returns non-zero throws, with its error output
// in the message.
void roda(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((programa + QLatin1Char(' ') + argumentos.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                                  QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
}

// ImageMagick's own convert: a wrapper script earlier on the PATH would add its own start-up.
QString convertDoImageMagick()
{
    // These names are looked up in /usr/bin only, in this order. The plain `convert` below is
    // searched on the PATH as a last resort, and an empty result makes `main` leave ImageMagick
    // out.
    for (const QString &nome : {QStringLiteral("convert-im6.q16"), QStringLiteral("convert-im7.q16"), QStringLiteral("magick")}) {
        const QString caminho = QStandardPaths::findExecutable(nome, {QStringLiteral("/usr/bin")});
        if (!caminho.isEmpty())
            return caminho;
    }
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication reads this variable when constructed, so it must be set before. A platform
    // chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    // Text that is not a number reads as 0 and is raised to 3. With the default 21 the median is a
    // measured value, the eleventh in order, not an average of two.
    const int rodadas = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    // Declared before the data module and the connections, so it is destroyed after them and the
    // folder is removed last.
    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());

    const QByteArray foto = fotoDe12MP();
    const QString arquivo = pasta.filePath(QStringLiteral("foto.jpg"));
    {
        // The inner scope closes the file, which flushes it before any command reads it.
        QFile f(arquivo);
        exige(f.open(QIODevice::WriteOnly) && f.write(foto) == foto.size(), "cannot write the photo");
    }

    // The data module started for real on a small demo club; the photo stored in `fotos`.
    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta.path();
    opcoes.settingsFile = pasta.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = 4;
    demo::buildDemo(opcoes);
    TDM dm;
    DM = &dm;
    dm.DataModuleCreate({QStringLiteral("FilaEventos")});
    // `DataModuleCreate` returns before the settings are done, so events are pumped here until the
    // flag is set. A termination request also ends the loop.
    while (!dm.Configuracoes_realizadas && !aplicacao::terminoSolicitado())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    exige(dm.ExisteIMG(), "the images database is not usable");

    fb::Connection imagens;
    imagens.attach(dm.SQLConnIMG.Conexao().params());
    {
        fb::Statement guarda(imagens);
        // `imagem_mini` is left out, so the row starts without a thumbnail. The zeros in `tipo`
        // and `codigodependente` are the ones the floor's statements filter on.
        guarda.prepare(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, datahora, tipoimg) "
                                      "values (?, 0, 0, ?, current_timestamp, 'jpg')"));
        guarda.setParameter(0, fb::Value(kCodigo));
        guarda.setParameter(1, fb::Value::bytes(foto));
        guarda.execute();
    }
    fb::Statement miniaturaGuardada(imagens);
    miniaturaGuardada.prepare(QStringLiteral("select imagem_mini from fotos where codigo = %1").arg(kCodigo));
    auto confere = [&](const char *quem) {
        const fb::ResultSet r = miniaturaGuardada.execute();
        if (r.rows.size() != 1 || jpeg::imageSize(r.rows[0][0].toBytes()) != QSize(kLargura, kAltura))
            throw std::runtime_error(std::string(quem) + ": no thumbnail of the box was stored");
    };

    // The floor, on its own attachment with its statements prepared once.
    const QRect destino = GeometriaMiniatura(jpeg::imageSize(foto), kLargura, kAltura);
    exige(QRect(0, 0, kLargura, kAltura).contains(destino), "the floor copies rows into the box: the photo must fit in it");
    fb::Statement leitura(imagens);
    leitura.prepare(QStringLiteral("select first 1 imagem from fotos where codigo = ? and tipo = 0 and codigodependente = 0 "
                                   "and imagem is not null"));
    fb::Statement gravacao(imagens);
    gravacao.prepare(QStringLiteral("update fotos set imagem_mini = ?, datahora_mini = current_timestamp, tipoimg_mini = 'jpg' "
                                    "where codigo = ? and tipo = 0 and codigodependente = 0"));
    // Both handles are reused by all floor runs, so creating them is not timed; they are destroyed
    // only after the last one.
    tjhandle d = tjInitDecompress();
    tjhandle c = tjInitCompress();
    // Read, thumbnail and update share one transaction, and its commit is part of the timed work.
    auto piso = [&] {
        fb::Transaction t(imagens);
        t.start();
        leitura.setParameter(0, fb::Value(kCodigo));
        const QByteArray lida = leitura.execute(t).rows.at(0)[0].toBytes();
        gravacao.setParameter(0, fb::Value::bytes(miniaturaDoPiso(d, c, lida, destino)));
        gravacao.setParameter(1, fb::Value(kCodigo));
        gravacao.execute(t);
        t.commit();
    };
    auto gera = [&] { dm.GeraMiniatura(kCodigo, 0, 0, kLargura, kAltura); };

    // Both routes write the same column of the same row, so GeraMiniatura's result has to be
    // checked before the floor overwrites it.
    gera();
    confere("GeraMiniatura");
    exige(dm.SQLConnIMG.Connected(), "GeraMiniatura left the images connection closed");
    piso();
    confere("floor");

    // Index 0 is GeraMiniatura and 1 the floor, as the printing below assumes. Even rounds start
    // with the first, odd rounds with the second.
    const auto emProcesso = rodadasIntercaladas(rodadas, {gera, piso});
    tjDestroy(d);
    tjDestroy(c);

    // As processes, file to file, each started afresh every time.
    const QString nosso = QCoreApplication::applicationDirPath() + QStringLiteral("/fila_miniatura");
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    const QString magick = convertDoImageMagick();
    const QString caixa = QStringLiteral("%1x%2").arg(kLargura).arg(kAltura);
    // Our command must stay first: the ratios below divide `processos[0]` by the others. The
    // lambdas capture by reference, so the locals they use must outlive the rounds.
    std::vector<std::function<void()>> comandos = {
        [&] { roda(nosso, {arquivo, QString::number(kLargura), QString::number(kAltura)}); }};
    if (!vips.isEmpty())
        comandos.push_back([&] {
            // The bracketed part is a libvips save option, not part of the name: the file written
            // is vips.jpg, read back below.
            roda(vips, {arquivo, QStringLiteral("--size"), caixa, QStringLiteral("-o"),
                        pasta.filePath(QStringLiteral("vips.jpg[Q=%1]").arg(QualidadeMiniatura))});
        });
    if (!magick.isEmpty())
        comandos.push_back([&] {
            // The size hint has to precede the input file to affect its decoding. `-extent` then
            // pads the result with white to the full box.
            roda(magick, {QStringLiteral("-define"), QStringLiteral("jpeg:size=") + caixa, arquivo, QStringLiteral("-thumbnail"), caixa,
                          QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-gravity"), QStringLiteral("center"),
                          QStringLiteral("-extent"), caixa, QStringLiteral("-quality"), QString::number(QualidadeMiniatura),
                          pasta.filePath(QStringLiteral("magick.jpg"))});
        });
    const auto processos = rodadasIntercaladas(rodadas, comandos);
    exige(tamanhoDoArquivo(pasta.filePath(QStringLiteral("_mini_foto.jpg"))) == QSize(kLargura, kAltura), "fila_miniatura: wrong box");

    std::printf("12 MP photo (%dx%d, %.1f MB JPEG) to a %dx%d thumbnail, %d interleaved rounds\n", 4000, 3000,
                foto.size() / 1048576.0, kLargura, kAltura, rodadas);
    // The two ratios can differ. Times of 10, 12, 30 against 10, 8, 20 have medians 12 and 10, a
    // ratio of 1.20, while the per-round ratios 1.0, 1.5, 1.5 have median 1.50.
    const double g = mediana(emProcesso[0]), p = mediana(emProcesso[1]);
    std::printf("  GeraMiniatura end to end  %7.1f ms   floor %7.1f ms   ratio of medians %.2f   median ratio %.2f   (goal <= 1.30)\n",
                g, p, g / p, medianaDasRazoes(emProcesso[0], emProcesso[1]));
    const double n = mediana(processos[0]);
    std::printf("  process, file to file: fila_miniatura %7.1f ms\n", n);
    // Position of the next tool in `processos`. It advances only if vipsthumbnail ran, so
    // ImageMagick is found at 2, or at 1 without it.
    size_t i = 1;
    if (!vips.isEmpty()) {
        const QSize saida = tamanhoDoArquivo(pasta.filePath(QStringLiteral("vips.jpg")));
        std::printf("    vipsthumbnail --size %s          %7.1f ms   ours/theirs: ratio of medians %.2f   median ratio %.2f   "
                    "(goal <= 1.00; it writes %dx%d, unpadded)\n",
                    qPrintable(caixa), mediana(processos[i]), n / mediana(processos[i]), medianaDasRazoes(processos[0], processos[i]),
                    saida.width(), saida.height());
        ++i;
    } else {
        std::printf("    vipsthumbnail not found (Debian package libvips-tools)\n");
    }
    if (!magick.isEmpty()) {
        std::printf("    %s -define jpeg:size=%s %7.1f ms   ours/theirs: ratio of medians %.2f   median ratio %.2f   (goal <= 1.00)\n",
                    qPrintable(QFileInfo(magick).fileName()), qPrintable(caixa), mediana(processos[i]), n / mediana(processos[i]),
                    medianaDasRazoes(processos[0], processos[i]));
    } else {
        std::printf("    ImageMagick's convert not found\n");
    }
    // The goals are only printed; missing one does not change the exit code.
    return 0;
}
