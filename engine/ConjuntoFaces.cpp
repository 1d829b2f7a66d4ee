/*
 * Loads and saves the face set as one string of records, turning each face into its template and
 * back. Records carry no length, so loading relies on every template having the same size.
 */
#include "ConjuntoFaces.h"

#include "ArquivoAtomico.h"
#include "Detector.h"
#include "Modelo.h"

#include <stdexcept>

namespace motor {

namespace {
constexpr size_t tamanhoModelo = 12 + static_cast<size_t>(Detector::lado) * Detector::lado;
}

ConjuntoFaces ConjuntoFaces::carrega(const std::filesystem::path &pasta)
{
    ConjuntoFaces conjunto;
    if (!std::filesystem::exists(arquivo(pasta)))
        return conjunto;
    const std::string dados = leArquivo(arquivo(pasta));
    size_t i = 0;
    while (i < dados.size()) {
        const size_t fimId = dados.find('\n', i);
        // Refuses an empty identifier and a cut-off last record.
        if (fimId == std::string::npos || fimId == i || dados.size() - fimId - 1 < tamanhoModelo)
            throw std::runtime_error("conjunto de faces danificado: " + arquivo(pasta).string());
        conjunto.faces_[dados.substr(i, fimId - i)] = decodificaModelo(dados.substr(fimId + 1, tamanhoModelo));
        // Template bytes may themselves be "\n", so the next record is found by size: after "ana"
        // at 0, it starts at 4 + 9228 = 9232.
        i = fimId + 1 + tamanhoModelo;
    }
    return conjunto;
}

void ConjuntoFaces::grava(const std::filesystem::path &pasta) const
{
    std::string dados;
    for (const auto &[id, face] : faces_)
        dados += id + '\n' + codificaModelo(face);
    gravaAtomico(arquivo(pasta), dados);
}

} // namespace motor
