/*
 * Builds the settings in layers: defaults first, then each line of the settings file through
 * `define`, which checks key and range. `define` can be called again afterwards to put other
 * values over the loaded ones, and a refused value leaves the earlier one untouched.
 */
#include "Configuracao.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace motor {

namespace {

std::string apara(const std::string &s)
{
    const auto inicio = s.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos)
        return {};
    return s.substr(inicio, s.find_last_not_of(" \t\r\n") - inicio + 1);
}

bool numero(const std::string &texto, double minimo, double maximo, double &valor)
{
    // Without this test an empty text would pass as 0, since strtod stops at once on the
    // terminating null.
    if (texto.empty())
        return false;
    char *fim = nullptr;
    const double v = std::strtod(texto.c_str(), &fim);
    // The whole text must be a number, so "60s" is refused; the negated range test also refuses
    // NaN, for which both comparisons are false.
    if (*fim != '\0' || !(v >= minimo && v <= maximo))
        return false;
    valor = v;
    return true;
}

} // namespace

std::filesystem::path detectorPadrao()
{
    return "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml";
}

bool Configuracao::define(const std::string &chave, const std::string &valor)
{
    if (chave == "similaridade_minima")
        return numero(valor, 0, 100, similaridadeMinima);
    if (chave == "intervalo_repeticao")
        return numero(valor, 0, 86400 * 365.0, intervaloRepeticao);
    if (chave == "detector" && !valor.empty()) {
        detector = valor;
        return true;
    }
    return false;
}

Configuracao Configuracao::carrega(const std::filesystem::path &pasta)
{
    Configuracao c;
    c.detector = detectorPadrao();
    std::ifstream arquivo(pasta / "commands.ini");
    std::string linha;
    int numeroLinha = 0;
    while (std::getline(arquivo, linha)) {
        ++numeroLinha;
        linha = apara(linha);
        if (linha.empty() || linha[0] == '#' || linha[0] == ';')
            continue;
        const auto igual = linha.find('=');
        // The split is at the first "=", so a value may hold more of them. A "#" after a value
        // belongs to that value: "intervalo_repeticao=30 # x" throws.
        if (igual == std::string::npos || !c.define(apara(linha.substr(0, igual)), apara(linha.substr(igual + 1))))
            throw std::runtime_error("commands.ini, linha " + std::to_string(numeroLinha) + ": configuração inválida: " + linha);
    }
    return c;
}

} // namespace motor
