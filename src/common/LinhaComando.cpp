/*
 * Interprets the argument list, program name included, without keeping any state: each function
 * reads the list afresh and answers one question. Nearly everything hangs on the first argument;
 * only the public display reads a second one. The two functions that return text print nothing
 * themselves: a non-empty answer is for the caller to print. Unknown options are answered with the
 * same usage text as "--help".
 */
#include "common/LinhaComando.h"

#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"

#include <QDir>

namespace linhaComando {

QString primeiroArgumento(const QStringList &argumentos)
{
    // Element 0 is the program name, so a list of one element has no argument.
    return argumentos.size() > 1 ? argumentos.at(1) : QString();
}

bool ativaDebug(const QStringList &argumentos)
{
    // A loose match, unlike the exact ones below: "debug" and "/Debug" both count.
    return primeiroArgumento(argumentos).trimmed().toUpper().contains(QLatin1String("DEBUG"));
}

bool inicializaFacial(const QStringList &argumentos)
{
    return primeiroArgumento(argumentos) == QLatin1String("INICIALIZA_FACIAL");
}

bool pedePainelPublico(const QStringList &argumentos)
{
    return primeiroArgumento(argumentos) == QLatin1String("--painel-publico");
}

std::optional<int> localDoPainelPublico(const QStringList &argumentos)
{
    // A missing code and an unreadable one give the same empty answer; pedePainelPublico tells
    // them apart from a command line that does not ask for the display.
    if (!pedePainelPublico(argumentos) || argumentos.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int local = argumentos.at(2).trimmed().toInt(&ok);
    // "12" and " 12 " give 12, "12a" gives nothing. Whether the location exists is not checked
    // here.
    return ok ? std::optional<int>(local) : std::nullopt;
}

QString respostaInformativa(const QStringList &argumentos, const QString &versao)
{
    const QString primeiro = primeiroArgumento(argumentos);
    const QString nome = programa::nome();
    if (primeiro == QLatin1String("--version"))
        return nome + QLatin1Char(' ') + versao + QLatin1Char('\n');
    if (primeiro != QLatin1String("--help"))
        return QString();
    // The settings folder is shown without creating it: asking for help writes nothing.
    const QString pastaIni = locaisConfiguracao::portatil() ? programa::pasta() : locaisConfiguracao::pastaUsuario();
    // The three values go in through a single arg() call, so a "%1" inside a path is not taken for
    // a placeholder.
    return QStringLiteral("Uso: %1 [DEBUG | INICIALIZA_FACIAL | --painel-publico <local> | --version | --help]\n"
                          "\n"
                          "Quadro da fila de espera das quadras do clube.\n"
                          "\n"
                          "  DEBUG              liga o modo de depuração (logdebug.log e debugsql.sql)\n"
                          "  INICIALIZA_FACIAL  envia de novo todo o cadastro facial ao reconhecimento\n"
                          "  --painel-publico <local>\n"
                          "                     mostra só o painel público do local de código <local>, em\n"
                          "                     tela cheia (a TV voltada aos jogadores)\n"
                          "  --version          mostra a versão e termina\n"
                          "  --help             mostra esta ajuda e termina\n"
                          "\n"
                          "Configurações: %2\n"
                          "Configurações de implantação: %3\n")
        .arg(nome, QDir(pastaIni).filePath(QStringLiteral("tembro.ini")), locaisConfiguracao::arquivoImplantacao());
}

QString opcaoDesconhecida(const QStringList &argumentos)
{
    const QString primeiro = primeiroArgumento(argumentos);
    if (!primeiro.startsWith(QLatin1Char('-')))
        return QString();
    // These match exactly: "--painel-publico=3" is not recognised here and ends up reported as
    // unknown.
    for (const char *nossa : {"--painel-publico", "--version", "--help"})
        if (primeiro == QLatin1String(nossa))
            return QString();
    // The toolkit reads its own options from the command line and accepts them with one dash
    // or two; they may come first without being the program's argument.
    QString nome = primeiro.mid(primeiro.startsWith(QLatin1String("--")) ? 2 : 1);
    // Drops an attached value: "-style=fusion" is looked up as "style".
    nome = nome.section(QLatin1Char('='), 0, 0);
    // Names without dashes, as `nome` has been stripped of them. An option missing from this list
    // makes the program answer with the usage text when it comes first.
    static const QStringList doToolkit{
        QStringLiteral("platform"),  QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),    QStringLiteral("qmljsdebugger"),     QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),    QStringLiteral("reverse"),
        QStringLiteral("session"),   QStringLiteral("style"),             QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"), QStringLiteral("display"),         QStringLiteral("geometry"),
        QStringLiteral("name"),      QStringLiteral("title"),             QStringLiteral("visual"),
        QStringLiteral("ncols"),     QStringLiteral("cmap"),              QStringLiteral("nograb"),
        QStringLiteral("dograb"),    QStringLiteral("sync"),              QStringLiteral("testability"),
    };
    if (doToolkit.contains(nome))
        return QString();
    // The usage comes from a made-up "--help" command line; the version can stay empty because
    // that answer does not use it.
    return QStringLiteral("Opção desconhecida: %1\n").arg(primeiro) +
           respostaInformativa({argumentos.value(0), QStringLiteral("--help")}, QString());
}

} // namespace linhaComando
