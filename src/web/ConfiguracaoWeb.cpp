// The web view's settings, read from section "web" of the settings file.

#include "web/ConfiguracaoWeb.h"

#include "common/ConfiguracaoIni.h"

#include <QUrl>

namespace {

// Turns the text of the settings into a ConfiguracaoWeb. Le fetches each key through le and passes
// the raw texts to DeValores, which does the parsing and starts from the struct's defaults. The
// last two functions deal with the address members use: one reads it, the other builds a team
// page's link from a base.
const QString kSecao = QStringLiteral("web");

QString le(const char *chave)
{
    return LeIni(QString::fromLatin1(chave), kSecao, NADATB).trimmed();
}

bool sim(const QString &valor, bool padrao)
{
    const QString v = valor.trimmed().toUpper();
    if (v == QLatin1String("S") || v == QLatin1String("SIM") || v == QLatin1String("1") || v == QLatin1String("T"))
        return true;
    if (v == QLatin1String("N") || v == QLatin1String("NAO") || v == QStringLiteral("NÃO") || v == QLatin1String("0") ||
        v == QLatin1String("F"))
        return false;
    return padrao;
}

} // namespace

ConfiguracaoWeb ConfiguracaoWeb::DeValores(const QString &endereco, const QString &porta, const QString &clientes,
                                           const QString &nomesCompletos, const QString &fotos)
{
    ConfiguracaoWeb c;
    QHostAddress a;
    // Only a numeric address is understood; a host name fails here and leaves loopback in place.
    if (!endereco.trimmed().isEmpty() && a.setAddress(endereco.trimmed()))
        c.endereco = a;
    bool ok = false;
    const int p = porta.trimmed().toInt(&ok);
    // Port 0 lets the system choose (the tests use it).
    if (ok && p >= 0 && p <= 65535)
        c.porta = static_cast<quint16>(p);
    const int n = clientes.trimmed().toInt(&ok);
    // Zero is accepted and makes ServicoWeb refuse every live client.
    if (ok && n >= 0)
        c.maxClientes = n;
    c.nomesCompletos = sim(nomesCompletos, false);
    c.fotos = sim(fotos, false);
    return c;
}

ConfiguracaoWeb ConfiguracaoWeb::Le()
{
    return DeValores(le("Endereco"), le("Porta"), le("Clientes ao vivo"), le("Nomes completos"), le("Fotos"));
}

QString EnderecoPublicoWeb()
{
    return le("Endereco publico");
}

QString EnderecoPaginaEquipe(const QString &base, int evento, const QString &equipe)
{
    QString b = base.trimmed();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    // The team is percent-encoded so that it stays one path segment: "A/B" becomes "A%2FB".
    return b + QStringLiteral("/local/%1/equipe/").arg(evento) + QString::fromLatin1(QUrl::toPercentEncoding(equipe.trimmed()));
}
