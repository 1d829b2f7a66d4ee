// Photos whose header claims more pixels than the limit are never decoded.

#include "common/JpegCodec.h"
#include "common/LimiteFotos.h"
#include "common/LogDebug.h"
#include "common/Miniaturas.h"
#include "support/JpegForjado.h"
#include "support/ProgramaSimulado.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::jpegQueAlega;
using testing_support::ProgramaSimulado;

TEST(LimiteFotos, AForgedHeaderIsRefusedBeforeAnythingIsDecoded)
{
    ProgramaSimulado p;
    const QByteArray forjada = jpegQueAlega(30000, 30000);
    // So small a file shows that the huge dimensions exist only in the header.
    ASSERT_LT(forjada.size(), 1000);
    // The header has to be readable; otherwise the refusals below could come from a malformed file
    // instead of its size.
    ASSERT_EQ(jpeg::imageSize(forjada), QSize(30000, 30000));
    // Without the check each of these allocates the claimed picture (2.7 GB at full size).
    EXPECT_TRUE(jpeg::decode(forjada).isNull());
    // Asking for a small result does not help: the limit applies to the claimed size, before any
    // reduction.
    EXPECT_TRUE(jpeg::decode(forjada, QSize(150, 200)).isNull());
    EXPECT_TRUE(MiniaturaDaFoto(forjada, 150, 200).isNull());

    QFile arquivo(p.pasta.file(QStringLiteral("forjada.jpg")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(forjada);
    arquivo.close();
    // Here the refusal surfaces as an exception, whereas decode and MiniaturaDaFoto return a null
    // image.
    EXPECT_THROW(RedimensionaJPEG(arquivo.fileName(), 150, 200), std::runtime_error);
    // A refused photo must not leave a thumbnail file behind.
    EXPECT_FALSE(QFile::exists(ArquivoDaMiniatura(arquivo.fileName())));
}

TEST(LimiteFotos, TheLimitIsADeploymentSettingOfFiftyMegapixelsByDefault)
{
    ProgramaSimulado p;
    // A megapixel is 1,000,000 pixels and the limit is inclusive: with "1", 1000 x 1000 fits and
    // 1000 x 1001 (1,001,000) does not. Neither "abc" nor "0" may lift the limit, so 50,010,000
    // pixels are refused, while " 200 " is read despite its blanks and admits 196 MP.
    const struct {
        const char *ajuste; // value of LimiteMegapixelsFoto; nullptr: not set
        QSize tamanho;
        bool decodifica;
    } casos[] = {
        {nullptr, QSize(7071, 7071), true},  // 49.99 MP
        {nullptr, QSize(7072, 7072), false}, // 50.01 MP
        {"", QSize(10000, 5000), true},      // exactly 50 MP
        {"abc", QSize(10000, 5001), false},
        {"0", QSize(10000, 5001), false},
        {"1", QSize(1000, 1000), true},
        {"1", QSize(1000, 1001), false},
        {" 200 ", QSize(14000, 14000), true},
    };
    for (const auto &c : casos) {
        // Clears the previous case's value, so that a nullptr case really runs with nothing set.
        implantacao::restaura();
        if (c.ajuste)
            implantacao::define(implantacao::LimiteMegapixelsFoto, QString::fromLatin1(c.ajuste));
        EXPECT_EQ(FotoCabeNoLimite(c.tamanho), c.decodifica) << (c.ajuste ? c.ajuste : "(none)") << " " << c.tamanho.width()
                                                             << "x" << c.tamanho.height();
    }

    // A real photo just over a limit of 1 MP is not decoded; at the limit it is, scaled down
    // to what is asked.
    implantacao::define(implantacao::LimiteMegapixelsFoto, QStringLiteral("1"));
    QImage grande(1000, 1000, QImage::Format_RGB888);
    grande.fill(Qt::yellow);
    // One eighth of 1000 is 125, the smallest eighth step that still covers 120.
    EXPECT_EQ(jpeg::decode(jpeg::encode(grande), QSize(120, 120)).size(), QSize(125, 125));
    QImage acima(1001, 1000, QImage::Format_RGB888);
    acima.fill(Qt::yellow);
    // 1001 x 1000 is 1,001,000 pixels, over the limit although the reduced result would be tiny.
    EXPECT_TRUE(jpeg::decode(jpeg::encode(acima), QSize(120, 120)).isNull());
}

TEST(LimiteFotos, ARefusedPhotoIsLoggedInDebugModeOnly)
{
    ProgramaSimulado p;
    const QString antes = QDir::currentPath();
    // The log is opened by a relative name, so the test moves into the scratch folder to start
    // without one and leave none elsewhere.
    QDir::setCurrent(p.pasta.path());
    // Unequal sides let the message check catch width and height being swapped.
    const QByteArray forjada = jpegQueAlega(30000, 20000);
    ModoDebug = false;
    EXPECT_TRUE(jpeg::decode(forjada).isNull());
    EXPECT_FALSE(QFile::exists(QStringLiteral("logdebug.log")));
    ModoDebug = true;
    EXPECT_TRUE(jpeg::decode(forjada).isNull());
    // ModoDebug is global, so it is switched off again before any later test runs.
    ModoDebug = false;
    QFile log(QStringLiteral("logdebug.log"));
    const bool abriu = log.open(QIODevice::ReadOnly);
    const QString linhas = QString::fromUtf8(log.readAll());
    // The folder is restored before the assertion, because a failing ASSERT returns at once and
    // would leave later tests in the scratch folder.
    QDir::setCurrent(antes);
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(linhas.contains(QStringLiteral("Foto de 30000 x 20000 pixels acima do limite de tamanho: não decodificada")))
        << linhas.toStdString();
}
