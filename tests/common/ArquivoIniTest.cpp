/*
 * Checks how ArquivoIni looks up, rewrites and caches an INI file. Each test puts raw bytes in
 * place through a ProgramaSimulado, works on them through one or more ArquivoIni objects, and
 * reads the bytes back with leIni where the exact file content matters. Lookups must ignore case
 * and treat whatever is absent as empty, while writes must leave unrelated lines alone. The last
 * two tests belong together: a kept copy has to notice outside edits, yet must not cause a new
 * read for each key.
 */
#include "common/ArquivoIni.h"
#include "common/Erros.h"
#include "support/ProgramaSimulado.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

TEST(ArquivoIni, ReadsLikeTheWindowsProfileServices)
{
    ProgramaSimulado p;
    p.escreveIni("; comentario\r\n[Geral]\r\nVersao Firebird =  30  \r\nAspas=\"  com espaco \"\r\nVazia=\r\n"
                 "[FilaEventos]\r\nBase de dados TEMBRO=srv:/dados/tembro_7.fdb\r\n");
    const ArquivoIni ini(p.ini());
    // Blanks around the equals sign and after the value are dropped, so "=  30  " gives "30".
    // Quotes protect inner blanks and are themselves removed, as the next check shows.
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("VERSAO FIREBIRD")), QStringLiteral("30"));
    EXPECT_EQ(ini.le(QStringLiteral("GERAL"), QStringLiteral("aspas")), QStringLiteral("  com espaco "));
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("Vazia")), QString());
    // le() returns an empty string both for an empty value and for a missing key; existe() is what
    // tells them apart.
    EXPECT_TRUE(ini.existe(QStringLiteral("geral"), QStringLiteral("Vazia")));
    EXPECT_EQ(ini.le(QStringLiteral("filaeventos"), QStringLiteral("base de dados tembro")), QStringLiteral("srv:/dados/tembro_7.fdb"));
    EXPECT_EQ(ini.le(QStringLiteral("nenhuma"), QStringLiteral("Versao Firebird")), QString());
    // A file that does not exist reads as empty instead of throwing.
    EXPECT_EQ(ArquivoIni(p.pasta.file(QStringLiteral("falta.ini"))).le(QStringLiteral("geral"), QStringLiteral("x")), QString());
}

TEST(ArquivoIni, WritesKeepEverythingElseAndCreateTheFile)
{
    ProgramaSimulado p;
    ArquivoIni novo(p.pasta.file(QStringLiteral("novo.ini")));
    novo.grava(QStringLiteral("geral"), QStringLiteral("Chave"), QStringLiteral("valor"));
    EXPECT_EQ(novo.le(QStringLiteral("geral"), QStringLiteral("chave")), QStringLiteral("valor"));

    p.escreveIni("; cabecalho do arquivo\r\n[geral]\r\n; sobre a versao\r\nVersao Firebird=30\r\nOutra=1\r\n"
                 "[Outra Secao]\r\nX=y\r\n");
    ArquivoIni ini(p.ini());
    // The names are given in another case than in the file. The existing line must be updated with
    // its spelling kept, giving "Versao Firebird=25" and not a second key.
    ini.grava(QStringLiteral("GERAL"), QStringLiteral("versao firebird"), QStringLiteral("25"));
    // Neither the section nor the key exists yet, so both have to be created.
    ini.grava(QStringLiteral("FilaEventos"), QStringLiteral("Nova"), QStringLiteral("n"));
    ini.apaga(QStringLiteral("geral"), QStringLiteral("OUTRA"));
    // Deleting a key that is not there must pass without an error.
    ini.apaga(QStringLiteral("geral"), QStringLiteral("inexistente"));
    const QByteArray texto = p.leIni();
    EXPECT_TRUE(texto.contains("; cabecalho do arquivo")) << texto.constData();
    EXPECT_TRUE(texto.contains("; sobre a versao"));
    EXPECT_TRUE(texto.contains("Versao Firebird=25\r\n")) << texto.constData();
    EXPECT_FALSE(texto.contains("Outra=1"));
    EXPECT_TRUE(texto.contains("[Outra Secao]\r\nX=y"));
    EXPECT_TRUE(texto.contains("[FilaEventos]\r\nNova=n"));
}

TEST(ArquivoIni, TextIsInTheWindowsLatin1CodePage)
{
    ProgramaSimulado p;
    // A file written on Windows: "Configurações" and "Ação €" in code page 1252.
    p.escreveIni("[Configura\xe7\xf5""es]\r\nA\xe7\xe3o=\x80 10\r\n");
    ArquivoIni ini(p.ini());
    // Byte 0x80 is the euro sign in code page 1252 but a control character in ISO 8859-1, so this
    // value tells the two encodings apart.
    EXPECT_EQ(ini.le(QStringLiteral("Configurações"), QStringLiteral("Ação")), QStringLiteral("€ 10"));

    ini.grava(QStringLiteral("geral"), QStringLiteral("Descrição"), QStringLiteral("ç “aspas”"));
    // The literal is split after \x93 because the following "a" is a hex digit and would be taken
    // into the escape.
    EXPECT_TRUE(p.leIni().contains("Descri\xe7\xe3o=\xe7 \x93""aspas\x94"));
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("Descrição")), QStringLiteral("ç “aspas”"));

    const QByteArray antes = p.leIni();
    // Text that the code page cannot hold is refused before the file is touched; the bytes
    // compared below must be identical.
    EXPECT_THROW(ini.grava(QStringLiteral("geral"), QStringLiteral("x"), QStringLiteral("日本")), ErroConversao);
    EXPECT_EQ(p.leIni(), antes);
}

TEST(ArquivoIni, TheKeptCopyIsWrittenThroughAndFollowsEditsByOtherPrograms)
{
    ProgramaSimulado p;
    p.escreveIni("[geral]\r\nA=1\r\nB=x\r\n");
    const ArquivoIni leitor(p.ini());
    ArquivoIni escritor(p.ini());
    // This first read gives the reader a chance to keep a copy, so the later checks can expose a
    // stale one.
    EXPECT_EQ(leitor.le(QStringLiteral("geral"), QStringLiteral("A")), QStringLiteral("1"));

    // A write through another object on the same file: seen by the next read, and on disk.
    escritor.grava(QStringLiteral("geral"), QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_EQ(leitor.le(QStringLiteral("geral"), QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_EQ(p.leIni(), QByteArray("[geral]\r\nA=2\r\nB=x\r\n"));
    escritor.apaga(QStringLiteral("geral"), QStringLiteral("B"));
    EXPECT_FALSE(leitor.existe(QStringLiteral("geral"), QStringLiteral("B")));
    EXPECT_EQ(p.leIni(), QByteArray("[geral]\r\nA=2\r\n"));

    // Another program rewrites the file at once, same size, within the same clock tick.
    p.escreveIni("[geral]\r\nA=3\r\n");
    // "A=3" replaces "A=2" at equal length, so size cannot reveal the change and the modification
    // time may not either.
    EXPECT_EQ(leitor.le(QStringLiteral("geral"), QStringLiteral("A")), QStringLiteral("3"));
    p.escreveIni("[novo]\r\nA=4\r\n");
    EXPECT_FALSE(leitor.existeSecao(QStringLiteral("geral")));
    EXPECT_EQ(leitor.le(QStringLiteral("novo"), QStringLiteral("A")), QStringLiteral("4"));
    QFile::remove(p.ini());
    // Deleting the file must also discard the values kept from it.
    EXPECT_EQ(leitor.le(QStringLiteral("novo"), QStringLiteral("A")), QString());
}

TEST(ArquivoIni, AnUnchangedFileIsNotReadAgainForEachKey)
{
    ProgramaSimulado p;
    p.escreveIni("[geral]\r\nA=1\r\n");
    // Taken once and used for both stamps, so the two versions of the file carry the same time. An
    // hour back keeps it clear of the recent-edit case tested above.
    const QDateTime antigo = QDateTime::currentDateTime().addSecs(-3600);
    // The ASSERTs leave only this lambda, not the test. setFileTime needs the file open.
    auto envelhece = [&] {
        QFile f(p.ini());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antigo, QFileDevice::FileModificationTime));
    };
    envelhece();
    const ArquivoIni ini(p.ini());
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("A")), QStringLiteral("1"));
    // The bytes change behind the file's back (same file, size and time): the kept copy
    // answers, which shows that the lookup did not read the file again.
    p.escreveIni("[geral]\r\nA=9\r\n");
    // Has to follow the rewrite, which sets a fresh modification time.
    envelhece();
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("A")), QStringLiteral("1"));
}
