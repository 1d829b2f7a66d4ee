/*
 * Writes and reads whole files as byte strings. A write goes to a temporary file beside the target
 * and takes the target's name only once every byte was accepted, so any failure on the way leaves
 * the old target in place.
 */
#include "ArquivoAtomico.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace motor {

void gravaAtomico(const std::filesystem::path &destino, const std::string &dados)
{
    // The process id keeps two engines (a watch and a command) off each other's temporary file.
    std::filesystem::path temporario = destino;
    temporario += ".novo" + std::to_string(::getpid());
    {
        std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
        saida.write(dados.data(), static_cast<std::streamsize>(dados.size()));
        // Buffered bytes may fail only when pushed out, so the flush comes before the check;
        // leaving this block then closes the stream ahead of the rename.
        saida.flush();
        if (!saida) {
            std::error_code ignorado;
            std::filesystem::remove(temporario, ignorado);
            throw std::runtime_error("não foi possível gravar " + temporario.string());
        }
    }
    std::error_code erro;
    std::filesystem::rename(temporario, destino, erro);
    if (erro) {
        std::error_code ignorado;
        std::filesystem::remove(temporario, ignorado);
        throw std::runtime_error("não foi possível gravar " + destino.string() + ": " + erro.message());
    }
}

std::string leArquivo(const std::filesystem::path &origem)
{
    std::ifstream entrada(origem, std::ios::binary);
    if (!entrada)
        throw std::runtime_error("não foi possível ler " + origem.string());
    std::ostringstream dados;
    // An empty file sets the fail bit of `dados` only, and the result is an empty string.
    dados << entrada.rdbuf();
    return dados.str();
}

} // namespace motor
