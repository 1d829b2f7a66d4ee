/*
 * Checks how a database string, a key prefix and the kind of database become server, file, user,
 * password and role. Each test creates a ProgramaSimulado and applies the deployment values before
 * calling CalculaCredenciais, which reads both those values and the settings file. The string
 * decides the server and file, while user and password come from the file when it has them and
 * from the deployment values otherwise. The call may also replace a plain password in the file
 * with its scrambled form, so what one start writes is the input of the next, and the tests check
 * the returned password as well as the stored one.
 */
#include "common/ArquivoIni.h"
#include "common/Embaralhador.h"
#include "data/CredenciaisBanco.h"
#include "support/ProgramaSimulado.h"

#include <gtest/gtest.h>

using testing_support::ProgramaSimulado;

namespace {

// Gives invented values to the settings that the expected results below are built from. A change
// here has to be repeated in those tables.
void ajustesDeHospedagem()
{
    implantacao::define(implantacao::HostHospedagem, QStringLiteral("nuvem.exemplo.test"));
    implantacao::define(implantacao::HostSegundoProvedor, QStringLiteral("fb.provedor2.test"));
    implantacao::define(implantacao::AliasHospedado1, QStringLiteral("ALIAS_UM"));
    implantacao::define(implantacao::AliasHospedado2, QStringLiteral("ALIAS_DOIS"));
    implantacao::define(implantacao::BaseHospedada, QStringLiteral("nuvem.exemplo.test:/dados/fixa.fdb"));
    implantacao::define(implantacao::BaseHospedadaImagens, QStringLiteral("nuvem.exemplo.test:/dados/fixa_img.fdb"));
    implantacao::define(implantacao::SegredoInternoD, QStringLiteral("5AF352A64133BA78FD")); // "Hq4t7Vz2"
    implantacao::define(implantacao::SenhaPadraoAdministrador, QStringLiteral("senha-adm"));
    implantacao::define(implantacao::PrefixoSenhaDerivada, QStringLiteral("P"));
    implantacao::define(implantacao::SufixoSenhaDerivada, QStringLiteral("1234"));
}

} // namespace

TEST(CredenciaisBanco, HostedAndPlainDatabaseStrings)
{
    struct Caso { const char *string; TipoBanco tipo; const char *servidor; const char *banco; const char *senha; };
    // A number after the hosting server stands for a file: 396 gives /dados/tembro_396.fdb. An
    // alias is replaced by its configured location. Other strings split at the first colon, so
    // "servidor/3051:c:/dados/x.fdb" keeps the drive letter in the path, and a string without a
    // server part gives an empty one. The two providers get the internal password, the rest the
    // administrator's default.
    const Caso casos[] = {
        {"nuvem.exemplo.test:396", TipoBanco::Principal, "nuvem.exemplo.test", "/dados/tembro_396.fdb", "Hq4t7Vz2"},
        {"fb.provedor2.test:/clientes/c.fdb", TipoBanco::Principal, "fb.provedor2.test", "/clientes/c.fdb", "Hq4t7Vz2"},
        {"ALIAS_UM", TipoBanco::Principal, "nuvem.exemplo.test", "/dados/fixa.fdb", "Hq4t7Vz2"},
        {"ALIAS_DOIS", TipoBanco::Imagens, "nuvem.exemplo.test", "/dados/fixa_img.fdb", "Hq4t7Vz2"},
        {"servidor:/dados/clube.fdb", TipoBanco::Principal, "servidor", "/dados/clube.fdb", "senha-adm"},
        {"/dados/local.fdb", TipoBanco::Principal, "", "/dados/local.fdb", "senha-adm"},
        {"servidor/3051:c:/dados/x.fdb", TipoBanco::Imagens, "servidor/3051", "c:/dados/x.fdb", "senha-adm"},
    };
    for (const Caso &c : casos) {
        // A new program for each case starts without configured credentials, which is why the user
        // is SYSDBA and the role empty throughout.
        ProgramaSimulado p;
        ajustesDeHospedagem();
        const CredenciaisBanco r = CalculaCredenciais(QString::fromLatin1(c.string), QString(), c.tipo);
        EXPECT_EQ(r.servidor, QLatin1String(c.servidor)) << c.string;
        EXPECT_EQ(r.banco, QLatin1String(c.banco)) << c.string;
        EXPECT_EQ(r.usuario, QStringLiteral("SYSDBA")) << c.string;
        EXPECT_EQ(r.senha, QLatin1String(c.senha)) << c.string;
        EXPECT_TRUE(r.papel.isEmpty());
    }
}

TEST(CredenciaisBanco, ConfiguredCredentialsAndPasswordThresholds)
{
    struct Caso {
        const char *nome;
        TipoBanco tipo;
        QString senhaGuardada;
        QString senhaUsada;
        bool regravada; // the plain password was replaced in "geral" by its scrambled form
    };
    ProgramaSimulado chave; // for Embaralha below
    // Scrambling turns n characters into 2n + 2: 5 become 12, 4 become 10 and 10 become 22. The
    // length is what tells a scrambled password from a plain one.
    const QString cifrada12 = Embaralha(QStringLiteral("C"), QStringLiteral("abcde"));      // 12 characters
    const QString cifrada10 = Embaralha(QStringLiteral("C"), QStringLiteral("abcd"));       // 10 characters
    const QString cifrada22 = Embaralha(QStringLiteral("C"), QStringLiteral("0123456789")); // 22 characters
    const QString vinte = QStringLiteral("12345678901234567890");
    // This text was never scrambled, but 21 characters are read as if it had been, so the expected
    // password is whatever unscrambling makes of it.
    const QString vinteUm = vinte + QStringLiteral("1");
    // The club database reads a password as scrambled from 12 characters on, the images database
    // from 10, and both take exactly 20 as plain. The cases sit on either side of these limits.
    const Caso casos[] = {
        {"11 characters: plain", TipoBanco::Principal, QStringLiteral("onze-chars!"), QStringLiteral("onze-chars!"), true},
        {"12 characters: scrambled", TipoBanco::Principal, cifrada12, QStringLiteral("abcde"), false},
        {"20 characters: plain", TipoBanco::Principal, vinte, vinte, true},
        {"21 characters: scrambled", TipoBanco::Principal, vinteUm, Embaralha(QStringLiteral("D"), vinteUm), false},
        {"22 characters: scrambled", TipoBanco::Principal, cifrada22, QStringLiteral("0123456789"), false},
        {"images, 10 characters: scrambled", TipoBanco::Imagens, cifrada10, QStringLiteral("abcd"), false},
        // Its scrambled form would have 20 characters, which the next start reads as plain.
        {"images, 9 characters: plain, kept plain", TipoBanco::Imagens, QStringLiteral("nove-char"), QStringLiteral("nove-char"), false},
        {"images, 8 characters: plain", TipoBanco::Imagens, QStringLiteral("oito-chr"), QStringLiteral("oito-chr"), true},
        {"images, 20 characters: plain", TipoBanco::Imagens, vinte, vinte, true},
    };
    for (const Caso &c : casos) {
        ProgramaSimulado p;
        ajustesDeHospedagem();
        // The prefix passed to the call is put before each key name, so the entries are written
        // here as "#CONF2#username" and "#CONF2#password".
        p.escreveIni(("[geral]\r\n#CONF2#username=operador\r\n#CONF2#password=" + c.senhaGuardada + "\r\n").toLatin1());
        const CredenciaisBanco r = CalculaCredenciais(QStringLiteral("srv:/d.fdb"), QStringLiteral("#CONF2#"), c.tipo);
        EXPECT_EQ(r.usuario, QStringLiteral("operador")) << c.nome;
        // A user from the settings file gets this role, whereas the built-in SYSDBA gets none.
        EXPECT_EQ(r.papel, QStringLiteral("ROLE_ADM")) << c.nome;
        EXPECT_EQ(r.senha, c.senhaUsada) << c.nome;
        // Read again after the call, because the call itself may have rewritten the entry.
        const QString guardada = ArquivoIni(p.ini()).le(QStringLiteral("geral"), QStringLiteral("#CONF2#password"));
        if (c.regravada)
            EXPECT_EQ(Embaralha(QStringLiteral("D"), guardada), c.senhaGuardada) << c.nome;
        else
            EXPECT_EQ(guardada, c.senhaGuardada) << c.nome;
    }
}

TEST(CredenciaisBanco, APlainPasswordIsReadTheSameAtEveryStart)
{
    // The lengths the club database takes as plain (longer ones are read as scrambled).
    for (int tamanho : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20}) {
        // Length 4 shows the danger: scrambled it has 10 characters, which the images database
        // would unscramble but the club database would take as plain. Length 9 would become 20,
        // plain for both.
        const QString senha = QString(tamanho, QLatin1Char('s'));
        ProgramaSimulado p;
        ajustesDeHospedagem();
        p.escreveIni(("[geral]\r\nusername=operador\r\npassword=" + senha + "\r\n").toLatin1());
        // Starts alternate between the two databases, which read the same key.
        for (int inicio = 0; inicio < 4; ++inicio) {
            // The club database goes first. A plain password of 10 characters is below its limit
            // of 12 but at the images limit, so this start has to store the 22-character form
            // before the images start reads the key. Four starts let each database read what the
            // other left.
            const TipoBanco tipo = inicio % 2 ? TipoBanco::Imagens : TipoBanco::Principal;
            EXPECT_EQ(CalculaCredenciais(QStringLiteral("srv:/d.fdb"), QString(), tipo).senha, senha)
                << tamanho << " characters, start " << inicio;
        }
    }
}

TEST(CredenciaisBanco, ProductUsersGetTheDerivedPassword)
{
    ProgramaSimulado p;
    ajustesDeHospedagem();
    // These entries are in "FilaEventos" and not in "geral", so that section is consulted too.
    p.escreveIni("[FilaEventos]\r\nusername=usuario_tembro\r\npassword=abc\r\n");
    const CredenciaisBanco r = CalculaCredenciais(QStringLiteral("srv:/d.fdb"), QString(), TipoBanco::Principal);
    EXPECT_EQ(r.usuario, QStringLiteral("SYSDBA"));
    // The stored password is placed between the configured prefix and suffix: "P" + "abc" +
    // "1234".
    EXPECT_EQ(r.senha, QStringLiteral("Pabc1234"));
    EXPECT_TRUE(r.papel.isEmpty());

    // "Tembro" with a capital letter is not the product word.
    p.escreveIni("[FilaEventos]\r\nusername=Tembro\r\npassword=abc\r\n");
    // The match is case-sensitive, so this name is used as written and gets the role of an
    // ordinary configured user.
    const CredenciaisBanco outro = CalculaCredenciais(QStringLiteral("srv:/d.fdb"), QString(), TipoBanco::Principal);
    EXPECT_EQ(outro.usuario, QStringLiteral("Tembro"));
    EXPECT_EQ(outro.papel, QStringLiteral("ROLE_ADM"));
}
