// The interactive database setup against the test server: what it asks, how it connects and
// what it leaves in the settings file, which a later start-up must be able to use.

#include "common/ArquivoIni.h"
#include "common/Embaralhador.h"
#include "support/DatabaseTest.h"
#include "support/ModuloDados.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::ModuloDados;

namespace {

// Starts the program on a test server and then runs its setup dialogue with scripted answers.
// Replies are queued in m->dialogos before the call and used up in order, and each dialog shown is
// recorded in "pedidos", so the tests can check both the questions and their number. dm points
// into m and is valid only until the module is replaced.
class ConfiguracaoBancoDados : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::serverAvailable()) {
            // A missing password normally skips the tests. Where the server is declared mandatory
            // it is a failure, so that a badly configured run does not pass by skipping
            // everything.
            if (testing_support::serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured";
        }
        m = std::make_unique<ModuloDados>(Backend::Server);
        m->configuraPadrao();
        dm = &m->inicia();
        ASSERT_TRUE(dm->Configuracoes_realizadas);
        // The club's database as the product names it, with its images database beside it.
        const fb::ConnectionParams p =
            testing_support::freshDatabase(db::DatabaseKind::Club, Backend::Server, pasta, QStringLiteral("tembro_007"));
        // Keeps what follows the first colon: "localhost:/x/tembro_007.fdb" gives
        // "/x/tembro_007.fdb". Without a colon indexOf returns -1, the offset becomes 0 and the
        // whole text is kept.
        arquivo = p.database.mid(p.database.indexOf(QLatin1Char(':')) + 1);
        // This is the path the setup is expected to work out by itself from the folder of the club
        // file and its number 007.
        imagens = QFileInfo(arquivo).path() + QStringLiteral("/tbimagens_007.fdb");
        implantacao::define(implantacao::PrefixoSenhaDerivada, QStringLiteral("T"));
        implantacao::define(implantacao::SufixoSenhaDerivada, QStringLiteral("#v8Q"));
        implantacao::define(implantacao::PastaBaseRemota, QStringLiteral("/srv/clubes/"));
    }
    // The program is destroyed before the scratch folder that holds its database. After a skipped
    // SetUp the pointer is null and the reset does nothing.
    void TearDown() override { m.reset(); }

    QString ini(const QString &chave) const { return ArquivoIni(m->programa.ini()).le(QStringLiteral("geral"), chave); }
    void respondeTexto(const QString &texto) { m->dialogos.responde(dialogos::Botao::Ok, texto); }
    // Asks the server which file the connection is attached to, so the answer does not depend on
    // what the settings file says.
    QString bancoConectado()
    {
        dm->q.setCommandtext(QStringLiteral("select mon$database_name from mon$database"));
        dm->q.Open();
        return dm->q.Fields(0).AsString();
    }

    testing_support::ScratchFolder pasta;
    std::unique_ptr<ModuloDados> m;
    TDM *dm = nullptr;
    QString arquivo, imagens;
};

TEST_F(ConfiguracaoBancoDados, ALocalServerWithTheDefaultPasswordStoresBothDatabases)
{
    // The blanks around the name must be trimmed, as the stored location checked below begins with
    // "localhost:".
    respondeTexto(QStringLiteral(" localhost "));
    // The code is padded to three digits for the images file: 7 leads to tbimagens_007.fdb.
    respondeTexto(QStringLiteral("7"));
    respondeTexto(arquivo); // the open-file dialog
    EXPECT_TRUE(dm->EntraConfiguracaoBancodedados());

    ASSERT_GE(m->dialogos.pedidos.size(), 3);
    EXPECT_EQ(m->dialogos.pedidos[0].titulo, QStringLiteral("Servidor"));
    EXPECT_EQ(m->dialogos.pedidos[0].texto, QStringLiteral("Entre com o nome ou endereço IP do Servidor Firebird"));
    EXPECT_EQ(m->dialogos.pedidos[1].titulo, QStringLiteral("Código do cliente"));
    EXPECT_EQ(m->dialogos.pedidos[2].tipo, dialogos::Tipo::AbrirArquivo);
    // Exactly three dialogs means that the default password worked and no user or password was
    // asked for.
    EXPECT_EQ(m->dialogos.pedidos.size(), 3);
    EXPECT_EQ(ini(QStringLiteral("Base de dados TEMBRO")), QStringLiteral("localhost:") + arquivo);
    EXPECT_EQ(ini(QStringLiteral("Base de dados IMG")), QStringLiteral("localhost:") + imagens);
    EXPECT_TRUE(ini(QStringLiteral("username")).isEmpty());
    EXPECT_EQ(bancoConectado(), arquivo);
    // The working folder has to be the program's own again after the open-file dialog.
    EXPECT_EQ(QDir::currentPath(), QDir(programa::pasta()).absolutePath());
}

TEST_F(ConfiguracaoBancoDados, AUserAndPasswordTypedByTheOperatorAreStoredSoTheStartUpConnects)
{
    // A wrong default password makes the first connection fail, which brings up the fourth dialog,
    // "Usuario@Senha".
    implantacao::define(implantacao::SenhaPadraoAdministrador, QStringLiteral("errada"));
    respondeTexto(QStringLiteral("localhost"));
    respondeTexto(QStringLiteral("sete")); // not a number: the code comes from the file name
    respondeTexto(arquivo);
    // User and password are typed as one text separated by "@" and end up under two separate keys.
    respondeTexto(QStringLiteral("SYSDBA@") + qEnvironmentVariable("FB_TEST_SERVER_PASSWORD"));
    EXPECT_TRUE(dm->EntraConfiguracaoBancodedados());
    EXPECT_EQ(m->dialogos.pedidos.last().titulo, QStringLiteral("Usuario@Senha"));
    EXPECT_EQ(ini(QStringLiteral("username")), QStringLiteral("SYSDBA"));
    // The password is stored scrambled; Embaralha with "D" turns it back into the typed text.
    EXPECT_EQ(Embaralha(QStringLiteral("D"), ini(QStringLiteral("password"))), qEnvironmentVariable("FB_TEST_SERVER_PASSWORD"));
    EXPECT_EQ(ini(QStringLiteral("Base de dados IMG")), QStringLiteral("localhost:") + imagens);

    // A new start-up with what was written reaches the same database.
    m->dm.reset();
    TDM &novo = m->inicia();
    ASSERT_TRUE(novo.SQLConnection1.Connected());
    // The fixture's pointer still refers to the module destroyed above, and bancoConectado() goes
    // through it, so it must be moved to the new one first.
    dm = &novo;
    EXPECT_EQ(bancoConectado(), arquivo);
}

TEST_F(ConfiguracaoBancoDados, WhenNothingConnectsTheOperatorIsToldAndTheResultIsFalse)
{
    implantacao::define(implantacao::SenhaPadraoAdministrador, QStringLiteral("errada"));
    respondeTexto(QStringLiteral("localhost"));
    respondeTexto(QStringLiteral("7"));
    respondeTexto(arquivo);
    respondeTexto(QStringLiteral("tambem-errada"));
    EXPECT_FALSE(dm->EntraConfiguracaoBancodedados());
    EXPECT_EQ(m->dialogos.pedidos.last().texto, QStringLiteral("Erro na conexao - Favor configurar o tembro.ini manualmente"));
    // The location is kept for the operator to correct by hand; nothing else was written.
    EXPECT_EQ(ini(QStringLiteral("Base de dados TEMBRO")), QStringLiteral("localhost:") + arquivo);
    // m->imagens is the database of the standard settings, not the fixture's own "imagens".
    // Finding it here shows that the images key was not touched by the failed setup.
    EXPECT_EQ(ini(QStringLiteral("Base de dados IMG")), m->imagens.database);
    EXPECT_TRUE(ini(QStringLiteral("password")).isEmpty());
}

TEST_F(ConfiguracaoBancoDados, WithoutAServerTheOperatorSaysWhereTheDatabaseIs)
{
    // The file is compared byte for byte at the end, so even a rewritten but equivalent file would
    // be noticed.
    const QByteArray antes = m->programa.leIni();
    // "Not on this computer", then "on this computer" but the file dialog cancelled.
    for (const dialogos::Botao resposta : {dialogos::Botao::Nao, dialogos::Botao::Sim}) {
        // Clearing the record makes the indexes and counts below start from zero in each round.
        m->dialogos.pedidos.clear();
        respondeTexto(QString());
        respondeTexto(QString());
        m->dialogos.responde(resposta);
        // Only the answer "Sim" opens the file dialog. A reply queued for "Nao" would stay unused
        // and could answer the wrong dialog later.
        if (resposta == dialogos::Botao::Sim)
            m->dialogos.responde(dialogos::Botao::Cancelar, QString());
        EXPECT_FALSE(dm->EntraConfiguracaoBancodedados());
        ASSERT_GE(m->dialogos.pedidos.size(), 3);
        EXPECT_EQ(m->dialogos.pedidos[2].texto, QStringLiteral("O banco de dados está localizado neste computador ?"));
        // Server, code and location question make three dialogs; "Sim" adds the file dialog as the
        // fourth.
        EXPECT_EQ(m->dialogos.pedidos.size(), resposta == dialogos::Botao::Nao ? 3 : 4);
    }
    EXPECT_EQ(m->programa.leIni(), antes);
}

TEST_F(ConfiguracaoBancoDados, ARemoteServerProposesTheClubsFileInTheServersFolder)
{
    // The test server named with its port: by name it is another computer (the private test
    // server is always named so).
    QString servidor = qEnvironmentVariable("FB_TEST_SERVER_HOST", QStringLiteral("localhost"));
    // "localhost" becomes "localhost/3050", the host/port form of Firebird with its default port.
    // It reaches the same server but no longer equals the local name.
    if (!servidor.contains(QLatin1Char('/')))
        servidor += QStringLiteral("/3050");
    respondeTexto(servidor);
    respondeTexto(QStringLiteral("1"));
    respondeTexto(QStringLiteral("7")); // asked again: this answer counts
    respondeTexto(arquivo);
    EXPECT_TRUE(dm->EntraConfiguracaoBancodedados());
    ASSERT_EQ(m->dialogos.pedidos.size(), 4);
    EXPECT_EQ(m->dialogos.pedidos[3].titulo, QStringLiteral("Base de dados"));
    // The proposal joins the configured folder and the second code, 7, padded to 007. The
    // operator's answer then replaces it with the file that really exists.
    EXPECT_EQ(m->dialogos.pedidos[3].valorInicial, QStringLiteral("/srv/clubes/tembro_007.fdb"));
    // The port stays in the stored location, since a later start-up connects with exactly this
    // text.
    EXPECT_EQ(ini(QStringLiteral("Base de dados TEMBRO")), servidor + QLatin1Char(':') + arquivo);
    EXPECT_EQ(ini(QStringLiteral("Base de dados IMG")), servidor + QLatin1Char(':') + imagens);
}

} // namespace
