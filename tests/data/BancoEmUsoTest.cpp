// A club database opened without a server while another program holds it.

#include "support/ModuloDados.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using testing_support::ModuloDados;

TEST(BancoEmUso, AnEmbeddedDatabaseHeldByAnotherProcessIsExplainedWithTheWayToShareIt)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb (firebird3.0-utils) is needed to hold the database from another process";
    ModuloDados m;
    m.configuraPadrao();

    // Another process opens the club database file without a server and keeps it open.
    QProcess outro;
    outro.setProcessChannelMode(QProcess::MergedChannels);
    outro.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), m.clube.database});
    ASSERT_TRUE(outro.waitForStarted(10000));
    // The server joins the two literals, so "ABERTOPOR OUTRO" can only come from an executed
    // query. An echo of the typed statement would still hold the quotes and bars between the two
    // halves.
    outro.write("select 'ABERTO' || 'POR OUTRO' from rdb$database;\n");
    QByteArray saida;
    // Output arrives in pieces, so it is gathered until the marker appears or ten seconds pass
    // without new data. Seeing the marker proves that the file is already open in the other
    // process.
    while (!saida.contains("ABERTOPOR OUTRO") && outro.waitForReadyRead(10000))
        saida += outro.readAll();
    ASSERT_TRUE(saida.contains("ABERTOPOR OUTRO")) << saida.constData();

    // The input of isql is still open here, so it keeps holding the file while the program starts.
    // Closing the channel before this call would remove the conflict under test.
    TDM &dm = m.inicia();
    // End of input makes isql quit, and waiting for it releases the file for the second start at
    // the end.
    outro.closeWriteChannel();
    outro.waitForFinished(10000);

    EXPECT_TRUE(aplicacao::terminoSolicitado());
    EXPECT_TRUE(dm.SemBancoUtilizavel());
    ASSERT_EQ(m.dialogos.pedidos.size(), 1);
    const QString texto = m.dialogos.pedidos[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("\rNão foi possível conectar ao banco de dados: \r") + m.clube.database + QStringLiteral("\r\r")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("O banco de dados já está aberto por outro programa neste computador."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("instale o servidor Firebird"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("servidor:caminho"))) << texto.toStdString();

    // Once the other program is gone the same settings open the database.
    ModuloDados depois;
    depois.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO=%1\r\n").arg(m.clube.database));
    EXPECT_TRUE(depois.inicia().Configuracoes_realizadas);
}
