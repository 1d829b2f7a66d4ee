#include "data/AquecimentoMotor.h"

#include "fb/Statement.h"

#include <future>
#include <mutex>

namespace aquecimentoMotor {

namespace {
std::mutex guarda;
std::future<void> tarefa;
bool iniciado = false;
} // namespace

void Inicia(std::shared_ptr<fb::ClientLibrary> biblioteca, const fb::ConnectionParams &parametros)
{
    // "server:path" names a server; a drive letter ("C:\...") or a plain path is a local file.
    if (parametros.database.indexOf(QLatin1Char(':')) > 1)
        return;
    std::lock_guard<std::mutex> trava(guarda);
    if (iniciado)
        return;
    iniciado = true;
    tarefa = std::async(std::launch::async, [biblioteca = std::move(biblioteca), parametros] {
        try {
            fb::Connection conexao(biblioteca);
            conexao.attach(parametros);
            {
                fb::Statement caixa(conexao);
                caixa.prepare(QStringLiteral("select lower('A') from rdb$database"));
                caixa.execute();
            }
            conexao.detach();
        } catch (const std::exception &) {
        }
    });
}

void Aguarda()
{
    std::lock_guard<std::mutex> trava(guarda);
    if (tarefa.valid())
        tarefa.get();
}

} // namespace aquecimentoMotor
