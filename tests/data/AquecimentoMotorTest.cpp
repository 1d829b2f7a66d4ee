// What the process warms before its window system is up: read from the settings file alone,
// which it leaves as it was, and attached through the embedded engine only.

#include "data/AquecimentoMotor.h"
#include "fb/Statement.h"
#include "support/ProgramaSimulado.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

namespace {

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(AquecimentoPelaConfiguracao, WarmsOnlyTheOneLocalMainDatabaseAndLeavesTheSettingsFileAsItWas)
{
    struct Caso {
        const char *ini;
        const char *banco; // nullptr: nothing to warm
    };
    const Caso casos[] = {
        {"[geral]\r\nBase de dados TEMBRO=/dados/clube.fdb\r\nBase de dados IMG=/dados/img.fdb\r\n", "/dados/clube.fdb"},
        // The program's own section comes first, as for the start-up's connection.
        {"[FilaEventos]\r\nBase de dados TEMBRO= /dados/proprio.fdb \r\n[geral]\r\nBase de dados TEMBRO=/dados/geral.fdb\r\n",
         "/dados/proprio.fdb"},
        {"[geral]\r\nBase de dados TEMBRO=C:\\dados\\clube.fdb\r\n", "C:\\dados\\clube.fdb"},
        // On a server the engine is the server's, long warm.
        {"[geral]\r\nBase de dados TEMBRO=localhost:/dados/clube.fdb\r\n", nullptr},
        {"[geral]\r\nBase de dados TEMBRO=servidor/3051:/dados/clube.fdb\r\n", nullptr},
        // Several companies: the database is known only after the operator chooses.
        {"[geral]\r\n#CONF1#Base de dados TEMBRO=/dados/a.fdb\r\n#CONF2#Base de dados TEMBRO=/dados/b.fdb\r\n", nullptr},
        {"[geral]\r\nBase de dados TEMBRO=tembro_000.gdb\r\n", nullptr},
        {"[geral]\r\nBase de dados TEMBRO=   \r\nVersao Firebird=\r\nTempo para desconectar=\r\n", nullptr},
        {"", nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.ini);
        ProgramaSimulado programa;
        programa.escreveIni(caso.ini);
        const std::optional<fb::ConnectionParams> p = aquecimentoMotor::ParametrosPelaConfiguracao();
        if (caso.banco) {
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(p->database, QString::fromLatin1(caso.banco));
            EXPECT_EQ(p->providers, QStringLiteral("Engine12"));
        } else {
            EXPECT_FALSE(p.has_value()) << p->database.toStdString();
        }
        EXPECT_EQ(conteudo(programa.ini()), QByteArray(caso.ini));
    }
}

TEST(AquecimentoPelaConfiguracao, ItsAttachUsesTheEmbeddedEngineAndNeverAServer)
{
    testing_support::ScratchFolder pasta;
    const fb::ConnectionParams clube = testing_support::freshDatabase(db::DatabaseKind::Club,
                                                                      testing_support::Backend::Embedded, pasta);
    ProgramaSimulado programa;
    programa.escreveIni(QByteArrayLiteral("[geral]\r\nBase de dados TEMBRO=") + clube.database.toUtf8() + "\r\n");
    std::optional<fb::ConnectionParams> p = aquecimentoMotor::ParametrosPelaConfiguracao();
    ASSERT_TRUE(p.has_value());
    {
        fb::Connection conexao;
        conexao.attach(*p);
        fb::Statement caixa(conexao);
        caixa.prepare(QStringLiteral("select lower('ÁGUA') from rdb$database"));
        EXPECT_EQ(caixa.execute().rows.at(0).at(0).toString(), QStringLiteral("água"));
        conexao.detach();
    }
    // The same attach naming a server is refused by the client before any server is asked,
    // whether or not one runs there.
    if (!testing_support::serverAvailable())
        return;
    const fb::ConnectionParams noServidor = testing_support::freshDatabase(db::DatabaseKind::Club,
                                                                           testing_support::Backend::Server, pasta,
                                                                           QStringLiteral("servidor"));
    p->database = noServidor.database;
    p->password = noServidor.password;
    fb::Connection conexao;
    EXPECT_THROW(conexao.attach(*p), std::exception);
    EXPECT_NO_THROW({
        fb::Connection c;
        c.attach(noServidor);
        c.detach();
    }) << "the server itself must be reachable for the refusal above to mean anything";
}

} // namespace
