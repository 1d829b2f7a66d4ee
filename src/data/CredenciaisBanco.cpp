/*
 * Derives the login in two passes over the configured string. The first chooses a default password
 * by the kind of host and may rewrite the string; the second lets a configured username replace
 * that login. The split into server and path comes last, so it sees the rewritten string.
 */
#include "data/CredenciaisBanco.h"

#include "common/ConfiguracaoIni.h"
#include "common/Embaralhador.h"
#include "common/Implantacao.h"

namespace {

// An unset deployment value must be ruled out first: every text contains the empty string, so it
// would match any database.
bool contemAjuste(const QString &texto, const char *chave)
{
    const QString valor = implantacao::valor(chave);
    return !valor.isEmpty() && texto.contains(valor);
}

} // namespace

CredenciaisBanco CalculaCredenciais(const QString &stringBanco, const QString &prefixo, TipoBanco tipo)
{
    CredenciaisBanco c;
    QString s = stringBanco;

    // 1. Hosted databases.
    c.usuario = QStringLiteral("SYSDBA");
    if (contemAjuste(s, implantacao::HostHospedagem)) {
        // What follows the colon is a short code, expanded to a full path: "host:042" becomes
        // "host:/dados/tembro_042.fdb".
        s = implantacao::valor(implantacao::HostHospedagem) + QStringLiteral(":/dados/tembro_") +
            s.mid(s.indexOf(QLatin1Char(':')) + 1) + QStringLiteral(".fdb");
        c.senha = SegredoInterno(QLatin1Char('d'));
    } else if (contemAjuste(s, implantacao::HostSegundoProvedor)) {
        c.senha = SegredoInterno(QLatin1Char('d'));
    } else if (contemAjuste(s, implantacao::AliasHospedado1) || contemAjuste(s, implantacao::AliasHospedado2)) {
        s = implantacao::valor(tipo == TipoBanco::Principal ? implantacao::BaseHospedada : implantacao::BaseHospedadaImagens);
        c.senha = SegredoInterno(QLatin1Char('d'));
    } else {
        c.senha = implantacao::valor(implantacao::SenhaPadraoAdministrador);
    }

    // 2. Configured credentials.
    const QString chaveUsuario = prefixo + QStringLiteral("username");
    const QString chaveSenha = prefixo + QStringLiteral("password");
    const QString usuario = LeIni(chaveUsuario, QString(), NADATB);
    if (!usuario.isEmpty()) {
        QString senha = LeIni(chaveSenha, QString(), NADATB);
        if (!usuario.trimmed().isEmpty()) {
            if (!usuario.contains(QLatin1String("tembro"))) {
                c.papel = QStringLiteral("ROLE_ADM");
                const int limite = tipo == TipoBanco::Principal ? 12 : 10;
                // Length alone tells the stored forms apart: for the club database 14 characters
                // are unscrambled, while 8, or exactly 20, are taken as plain and used as they
                // stand.
                if (senha.size() >= limite && senha.size() != 20) {
                    senha = Embaralha(QStringLiteral("D"), senha);
                } else {
                    // Written back scrambled only when the next start reads it as such; a
                    // short password's scrambled form would be taken for the password itself.
                    const QString embaralhada = Embaralha(QStringLiteral("C"), senha);
                    if (SenhaEmbaralhadaLegivel(embaralhada))
                        GravaIni(chaveSenha, embaralhada, QStringLiteral("geral"));
                }
                c.usuario = usuario;
            } else {
                c.usuario = QStringLiteral("SYSDBA");
                // Only the middle part of this password is in the settings file; the two ends come
                // from the deployment values.
                senha = implantacao::valor(implantacao::PrefixoSenhaDerivada) + senha +
                        implantacao::valor(implantacao::SufixoSenhaDerivada);
            }
            c.senha = senha;
        }
    }

    // Server is the text before the first ":", the database path everything after it.
    const qsizetype doisPontos = s.indexOf(QLatin1Char(':'));
    if (doisPontos < 0) {
        c.banco = s;
    } else {
        c.servidor = s.left(doisPontos);
        c.banco = s.mid(doisPontos + 1);
    }
    return c;
}

bool SenhaEmbaralhadaLegivel(const QString &embaralhada)
{
    // Uses 12, the stricter limit: a form of 11 would be unscrambled for the images database but
    // taken as plain for the club database.
    return embaralhada.size() >= 12 && embaralhada.size() != 20;
}
