#include "data/AquecimentoMotor.h"

#include "common/ConfiguracaoIni.h"
#include "common/LocaisConfiguracao.h"
#include "data/BibliotecaCliente.h"
#include "data/ConfiguracaoCPU.h"
#include "fb/Statement.h"

#include <condition_variable>
#include <future>
#include <mutex>

namespace aquecimentoMotor {

namespace {
std::mutex guarda;
std::future<void> tarefa;
bool iniciado = false;

// The warming attachment stays until start-up has attached on its own: the engine closes a
// database when its last attachment leaves, and an attach that meets the closing waits a
// whole second before it tries again.
std::mutex guardaLiberacao;
std::condition_variable liberacao;
bool liberado = false;
// Nor does start-up attach while the warming attach is opening the database: an attach that
// meets a database being opened by another also waits a second.
bool anexoConcluido = true;

void ConcluiAnexo()
{
    {
        std::lock_guard<std::mutex> trava(guardaLiberacao);
        anexoConcluido = true;
    }
    liberacao.notify_all();
}

void AguardaLiberacao()
{
    std::unique_lock<std::mutex> trava(guardaLiberacao);
    liberacao.wait(trava, [] { return liberado; });
}

// "server:path" names a server; a drive letter ("C:\...") or a plain path is a local file.
bool arquivoLocal(const QString &banco)
{
    return banco.indexOf(QLatin1Char(':')) <= 1;
}
} // namespace

void Inicia(std::shared_ptr<fb::ClientLibrary> biblioteca, const fb::ConnectionParams &parametros)
{
    if (!arquivoLocal(parametros.database))
        return;
    std::lock_guard<std::mutex> trava(guarda);
    if (iniciado)
        return;
    iniciado = true;
    {
        std::lock_guard<std::mutex> travaAnexo(guardaLiberacao);
        anexoConcluido = false;
    }
    try {
        tarefa = std::async(std::launch::async, [biblioteca = std::move(biblioteca), parametros] {
            std::unique_ptr<fb::Connection> conexao;
            try {
                conexao = std::make_unique<fb::Connection>(biblioteca);
                conexao->attach(parametros);
            } catch (const std::exception &) {
                conexao.reset();
            }
            ConcluiAnexo();
            if (!conexao)
                return;
            try {
                // Case conversion of a text in the connection's character set: the statement
                // that makes the engine look for its conversion library.
                fb::Statement caixa(*conexao);
                caixa.prepare(QStringLiteral("select lower('A') from rdb$database"));
                caixa.execute();
            } catch (const std::exception &) {
            }
            AguardaLiberacao();
            try {
                conexao->detach();
            } catch (const std::exception &) {
            }
        });
    } catch (const std::exception &) {
        ConcluiAnexo(); // no thread: start-up goes on without
    }
}

std::optional<fb::ConnectionParams> ParametrosPelaConfiguracao()
{
    // The settings folder as the data module's start-up sets it.
    if (PastaIni.isEmpty())
        PastaIni = locaisConfiguracao::pastaIni() + QLatin1Char('/');
    // Several companies: the database is known only after the operator's choice.
    const QString configurada = LeIni(QStringLiteral("Base de dados TEMBRO"), QString(), NADATB);
    if (SemBancoConfigurado(configurada))
        return std::nullopt;
    const QString banco = LeConfBaseDados(QStringLiteral("TEMBRO"), QString()).trimmed();
    if (banco.isEmpty() || !arquivoLocal(banco))
        return std::nullopt;
    fb::ConnectionParams parametros;
    parametros.database = banco;
    parametros.user = QStringLiteral("SYSDBA");
    parametros.providers = QStringLiteral("Engine12");
    return parametros;
}

void IniciaPelaConfiguracao()
{
    try {
        const std::optional<fb::ConnectionParams> parametros = ParametrosPelaConfiguracao();
        if (!parametros)
            return;
        QString versao = LeIni(QStringLiteral("Versao Firebird"), QStringLiteral("geral"), NADATB);
        if (versao.isEmpty())
            versao = QStringLiteral("30");
        // Loaded here, not on the thread: loading the library puts the process's signal
        // handlers back around an attach of its own, which must not cross the program's own
        // installing them.
        Inicia(fb::ClientLibrary::load(ArquivoBibliotecaCliente(NomeBibliotecaCliente(versao))), *parametros);
    } catch (const std::exception &) {
        // No library (start-up downloads it) or an unreadable settings file: start-up says so.
    }
}

void AguardaAnexo()
{
    std::unique_lock<std::mutex> trava(guardaLiberacao);
    liberacao.wait(trava, [] { return anexoConcluido || liberado; });
}

void Libera()
{
    {
        std::lock_guard<std::mutex> trava(guardaLiberacao);
        liberado = true;
    }
    liberacao.notify_all();
}

void Aguarda()
{
    Libera();
    std::lock_guard<std::mutex> trava(guarda);
    if (tarefa.valid())
        tarefa.get();
}

} // namespace aquecimentoMotor
