// The program answers --version and --help and ends before it needs a display or a database.

#include <QProcess>
#include <gtest/gtest.h>

// Runs the built program as a child process and checks how it ended and what it wrote to each
// stream: known options answer on standard output, an unknown one on standard error.
TEST(LinhaInformativa, VersionAndHelpPrintAndEndWithoutADisplay)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: an inherited "offscreen" would let a program that starts its
    // interface too early pass.
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QString::fromLatin1(v));
    struct Caso { const char *argumento; QByteArray inicio; };
    const Caso casos[] = {
        {"--version", "FilaEventos " FILAEVENTOS_VERSAO "\n"},
        {"--help", "Uso: FilaEventos [DEBUG | INICIALIZA_FACIAL | --painel-publico <local> | --version | --help]\n"},
    };
    for (const Caso &c : casos) {
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(PROGRAMA_FILA), {QString::fromLatin1(c.argumento)});
        // False on a timeout and also when the program could not start; either way the checks
        // below would mean nothing.
        ASSERT_TRUE(processo.waitForFinished(10000)) << c.argumento;
        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit) << c.argumento;
        EXPECT_EQ(processo.exitCode(), 0) << c.argumento;
        const QByteArray saida = processo.readAllStandardOutput();
        // Just the beginning is compared, so more help text may follow the usage line.
        EXPECT_TRUE(saida.startsWith(c.inicio)) << c.argumento << ": " << saida.constData();
        EXPECT_TRUE(processo.readAllStandardError().isEmpty()) << c.argumento;
    }
}

TEST(LinhaInformativa, AnUnknownOptionPrintsTheUsageAndEndsWithStatusTwo)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QString::fromLatin1(v));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(PROGRAMA_FILA), {QStringLiteral("--verbose")});
    ASSERT_TRUE(processo.waitForFinished(10000));
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    // Status 2 sets a mistyped option apart from the 0 of an answered one.
    EXPECT_EQ(processo.exitCode(), 2);
    EXPECT_TRUE(processo.readAllStandardOutput().isEmpty());
    // Decoded before comparing, since the expected text has accented letters.
    const QString erro = QString::fromLocal8Bit(processo.readAllStandardError());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Opção desconhecida: --verbose\nUso: FilaEventos ["))) << erro.toStdString();
}
