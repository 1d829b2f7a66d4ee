// The database setup on a server whose SYSDBA password is the product's derived password.
// The test changes the server's SYSDBA password for its duration, so it runs alone (see
// CMakeLists.txt) and always puts the password back.

#include "common/ArquivoIni.h"
#include "support/ModuloDados.h"
#include "support/TestDatabases.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::ModuloDados;

namespace {

void trocaSenhaSysdba(const fb::ConnectionParams &banco, const QString &atual, const QString &nova)
{
    fb::ConnectionParams p = banco;
    p.password = atual;
    fb::Connection c;
    c.attach(p);
    fb::Transaction t(c);
    c.executeImmediate(t, QStringLiteral("alter user SYSDBA password '%1'").arg(nova));
    t.commit();
}

TEST(SenhaDerivada, TheSetupStoresTheProductUserAndTheClientCode)
{
    if (!testing_support::serverAvailable()) {
        if (testing_support::serverRequired())
            FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
        GTEST_SKIP() << "no Firebird server configured";
    }
    const QString original = qEnvironmentVariable("FB_TEST_SERVER_PASSWORD");
    const QString derivada = QStringLiteral("T007#v8Q");
    ModuloDados m(Backend::Server);
    m.configuraPadrao();
    TDM *dm = &m.inicia();
    ASSERT_TRUE(dm->Configuracoes_realizadas);
    testing_support::ScratchFolder pasta;
    const fb::ConnectionParams banco =
        testing_support::freshDatabase(db::DatabaseKind::Club, Backend::Server, pasta, QStringLiteral("tembro_007"));
    const QString arquivo = banco.database.mid(banco.database.indexOf(QLatin1Char(':')) + 1);
    implantacao::define(implantacao::PrefixoSenhaDerivada, QStringLiteral("T"));
    implantacao::define(implantacao::SufixoSenhaDerivada, QStringLiteral("#v8Q"));

    trocaSenhaSysdba(banco, original, derivada);
    struct Restaura {
        const fb::ConnectionParams &banco;
        QString derivada, original;
        ~Restaura() { trocaSenhaSysdba(banco, derivada, original); }
    } restaura{banco, derivada, original};

    // The default administrator password no longer opens the server.
    implantacao::define(implantacao::SenhaPadraoAdministrador, original);
    // A server named with its port is another computer to the setup: the client code is
    // asked again and the file typed, not chosen.
    const QString servidor = qEnvironmentVariable("FB_TEST_SERVER_HOST", QStringLiteral("localhost"));
    const bool remoto = servidor.contains(QLatin1Char('/'));
    m.dialogos.responde(dialogos::Botao::Ok, servidor);
    m.dialogos.responde(dialogos::Botao::Ok, QStringLiteral("sete"));
    if (remoto)
        m.dialogos.responde(dialogos::Botao::Ok, QStringLiteral("sete"));
    m.dialogos.responde(dialogos::Botao::Ok, arquivo);
    EXPECT_TRUE(dm->EntraConfiguracaoBancodedados());
    EXPECT_EQ(m.dialogos.pedidos.size(), remoto ? 4 : 3); // no user and password asked
    const ArquivoIni ini(m.programa.ini());
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("username")), QStringLiteral("tembro"));
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("password")), QStringLiteral("007"));
    EXPECT_EQ(ini.le(QStringLiteral("geral"), QStringLiteral("Base de dados IMG")),
              servidor + QLatin1Char(':') + QFileInfo(arquivo).path() + QStringLiteral("/tbimagens_007.fdb"));

    // A start-up with these settings derives the same password and connects.
    m.dm.reset();
    dm = &m.inicia();
    EXPECT_TRUE(dm->SQLConnection1.Connected());
    EXPECT_EQ(dm->SQLConnection1.Password, derivada);
    m.dm.reset();
}

} // namespace
