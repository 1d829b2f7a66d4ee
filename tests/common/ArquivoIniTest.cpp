#include "common/ArquivoIni.h"
#include "common/Erros.h"
#include "support/ProgramaSimulado.h"

#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

TEST(ArquivoIni, ReadsLikeTheWindowsProfileServices)
{
    ProgramaSimulado p;
    p.escreveIni("; comentario\r\n[Geral]\r\nVersao Firebird =  30  \r\nAspas=\"  com espaco \"\r\nVazia=\r\n"
                 "[FilaEventos]\r\nBase de dados TEMBRO=srv:/dados/tembro_7.fdb\r\n");
    const ArquivoIni ini(p.ini());
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("VERSAO FIREBIRD")), QStringLiteral("30"));
    EXPECT_EQ(ini.le(QStringLiteral("GERAL"), QStringLiteral("aspas")), QStringLiteral("  com espaco "));
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("Vazia")), QString());
    EXPECT_TRUE(ini.existe(QStringLiteral("geral"), QStringLiteral("Vazia")));
    EXPECT_EQ(ini.le(QStringLiteral("filaeventos"), QStringLiteral("base de dados tembro")), QStringLiteral("srv:/dados/tembro_7.fdb"));
    EXPECT_EQ(ini.le(QStringLiteral("nenhuma"), QStringLiteral("Versao Firebird")), QString());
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
    ini.grava(QStringLiteral("GERAL"), QStringLiteral("versao firebird"), QStringLiteral("25"));
    ini.grava(QStringLiteral("FilaEventos"), QStringLiteral("Nova"), QStringLiteral("n"));
    ini.apaga(QStringLiteral("geral"), QStringLiteral("OUTRA"));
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
    EXPECT_EQ(ini.le(QStringLiteral("Configurações"), QStringLiteral("Ação")), QStringLiteral("€ 10"));

    ini.grava(QStringLiteral("geral"), QStringLiteral("Descrição"), QStringLiteral("ç “aspas”"));
    EXPECT_TRUE(p.leIni().contains("Descri\xe7\xe3o=\xe7 \x93""aspas\x94"));
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("Descrição")), QStringLiteral("ç “aspas”"));

    const QByteArray antes = p.leIni();
    EXPECT_THROW(ini.grava(QStringLiteral("geral"), QStringLiteral("x"), QStringLiteral("日本")), ErroConversao);
    EXPECT_EQ(p.leIni(), antes);
}
