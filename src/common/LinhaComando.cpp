#include "common/LinhaComando.h"

#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"

#include <QDir>

namespace linhaComando {

QString primeiroArgumento(const QStringList &argumentos)
{
    return argumentos.size() > 1 ? argumentos.at(1) : QString();
}

bool ativaDebug(const QStringList &argumentos)
{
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
    if (!pedePainelPublico(argumentos) || argumentos.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int local = argumentos.at(2).trimmed().toInt(&ok);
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

} // namespace linhaComando
