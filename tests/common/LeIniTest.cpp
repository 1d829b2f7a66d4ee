/*
 * Pins down how a setting is looked up in the program's own section, then in "geral", and when a
 * lookup also writes to the file. Each case starts from a fresh simulated program, calls LeIni,
 * then reopens the file through ArquivoIni to see what was left behind. The second test drives the
 * write and delete functions and reads the results back the same way.
 */
#include "common/ArquivoIni.h"
#include "common/ConfiguracaoIni.h"
#include "support/ProgramaSimulado.h"

#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

TEST(LeIni, FallbacksOfTheProgramSectionAndGeral)
{
    struct Caso {
        const char *nome;
        QByteArray arquivo;
        QString secao, padrao;
        QString esperado;
        QString gravadoNoPrograma; // the program section's value afterwards ("<none>": absent)
    };
    const QByteArray geral = "[geral]\r\nChave=do geral\r\n";
    // A marker is needed because QString() compares equal to an empty string, which could not tell
    // an absent key from a blank one.
    const QString nada = QStringLiteral("<none>");
    const Caso casos[] = {
        {"own value wins", "[FilaEventos]\r\nChave=  propria \r\n" + geral, QString(), NADATB, QStringLiteral("propria"), QStringLiteral("propria")},
        {"real default is returned and written; geral not read", geral, QString(), QStringLiteral("padrao"), QStringLiteral("padrao"), QStringLiteral("padrao")},
        {"NADATB falls back to geral and writes nothing", geral, QStringLiteral("  "), NADATB, QStringLiteral("do geral"), nada},
        {"blank value counts as missing", "[FilaEventos]\r\nChave=   \r\n" + geral, QString(), NADATB, QStringLiteral("do geral"), QString()},
        {"empty default is written, then geral answers", geral, QString(), QString(), QStringLiteral("do geral"), QString()},
        {"geral never recurses", "[FilaEventos]\r\nChave=x\r\n", QStringLiteral("geral"), NADATB, QString(), QStringLiteral("x")},
        {"other section falls back to geral", geral, QStringLiteral("Outra"), NADATB, QStringLiteral("do geral"), nada},
        {"missing file reads empty", QByteArray(), QString(), NADATB, QString(), nada},
    };
    for (const Caso &c : casos) {
        ProgramaSimulado p;
        // A null QByteArray means that no ini file is written at all, as in the last case.
        if (!c.arquivo.isNull())
            p.escreveIni(c.arquivo);
        // The key is asked for as "chave" but stored as "Chave", so the lookup must ignore case.
        EXPECT_EQ(LeIni(QStringLiteral("chave"), c.secao, c.padrao), c.esperado) << c.nome;
        const ArquivoIni ini(p.ini());
        const QString gravado = ini.existe(QStringLiteral("FilaEventos"), QStringLiteral("Chave"))
                                    ? ini.le(QStringLiteral("FilaEventos"), QStringLiteral("Chave"))
                                    : nada;
        EXPECT_EQ(gravado, c.gravadoNoPrograma) << c.nome;
        // Holds for the written defaults too: they go to the program's section, leaving "geral" as
        // it was.
        EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("Chave")), c.arquivo.contains("do geral") ? QStringLiteral("do geral") : QString())
            << c.nome << ": geral must not change";
    }
}

TEST(LeIni, WritesGoToPastaIniAndDeletesRemoveTheKey)
{
    ProgramaSimulado p;
    GravaIni(QStringLiteral("Identificacao NSU"), QStringLiteral("7"), QStringLiteral("geral"));
    // A blank section name stands for the program's own section, as the [FilaEventos] text checked
    // at the end shows.
    GravaIni(QStringLiteral("Local"), QStringLiteral("sim"), QStringLiteral(" "));
    EXPECT_EQ(LeIni(QStringLiteral("identificacao nsu"), QStringLiteral("GERAL"), NADATB), QStringLiteral("7"));
    EXPECT_EQ(LeIni(QStringLiteral("Local"), QString(), NADATB), QStringLiteral("sim"));
    ApagaChaveIni(QStringLiteral("Identificacao NSU"), QStringLiteral("geral"));
    // With NADATB and the key gone, the answer is empty rather than the old "7".
    EXPECT_EQ(LeIni(QStringLiteral("Identificacao NSU"), QStringLiteral("geral"), NADATB), QString());
    EXPECT_TRUE(p.leIni().contains("[FilaEventos]\r\nLocal=sim"));
}
