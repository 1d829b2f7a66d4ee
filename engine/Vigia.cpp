#include "Vigia.h"

#include "ArquivoAtomico.h"
#include "ConjuntoFaces.h"
#include "Detector.h"
#include "Reconhecedor.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace motor {

namespace {

// What tells that the face set's file changed: it is replaced by a rename, so its inode
// changes with every write, whatever its time stamp's resolution.
struct Assinatura {
    bool existe = false;
    ino_t inode = 0;
    timespec alterado{};
    off_t tamanho = 0;
    bool operator==(const Assinatura &o) const
    {
        return existe == o.existe && inode == o.inode && alterado.tv_sec == o.alterado.tv_sec &&
               alterado.tv_nsec == o.alterado.tv_nsec && tamanho == o.tamanho;
    }
};

Assinatura assinaturaDe(const std::filesystem::path &arquivo)
{
    struct stat s {};
    Assinatura a;
    if (::stat(arquivo.c_str(), &s) == 0) {
        a.existe = true;
        a.inode = s.st_ino;
        a.alterado = s.st_mtim;
        a.tamanho = s.st_size;
    }
    return a;
}

// The identification file still holds a report the board has not taken: the board reads its
// first line and, while it handles it, leaves an empty file (which may be replaced).
bool pendente(const std::filesystem::path &arquivo)
{
    struct stat s {};
    return ::stat(arquivo.c_str(), &s) == 0 && s.st_size > 0;
}

} // namespace

void vigia(const std::filesystem::path &pasta, const Configuracao &config, FonteQuadros &fonte, std::ostream &relato)
{
    Detector detector(config.detector);
    const std::filesystem::path arquivoConjunto = ConjuntoFaces::arquivo(pasta);
    Assinatura lida;
    lida.existe = true; // differs from anything, so the first frame loads the set
    lida.tamanho = -1;
    std::unique_ptr<Reconhecedor> reconhecedor;
    std::map<std::string, double> ultimoRelato;

    const std::filesystem::path arquivoIdentificacao = pasta / "tembro_identificacao.txt";
    // Reports of people seen while the file still held an earlier report, oldest first.
    struct Espera {
        std::string id;
        std::string linha;
        double segundos;
    };
    std::vector<Espera> fila;
    const auto escreve = [&](const std::string &linha) {
        try {
            gravaAtomico(arquivoIdentificacao, linha);
            return true;
        } catch (const std::exception &e) {
            // The watch goes on.
            std::cerr << "commands: " << e.what() << std::endl;
            return false;
        }
    };

    const auto inicio = std::chrono::steady_clock::now();
    long quadros = 0;
    long facesVistas = 0;
    cv::Mat quadro;
    double segundos = 0;
    while (fonte.proximo(quadro, segundos)) {
        ++quadros;
        const Assinatura agora = assinaturaDe(arquivoConjunto);
        if (!(agora == lida)) {
            try {
                reconhecedor = std::make_unique<Reconhecedor>(ConjuntoFaces::carrega(pasta));
                lida = agora;
            } catch (const std::exception &e) {
                // Being replaced this very moment: the next frame reads it again.
                relato << "conjunto de faces ilegível: " << e.what() << std::endl;
            }
        }
        // A report waiting for the file goes as soon as the board has taken the last one;
        // one that waited a whole repeat interval is dropped (the person, if still there, is
        // reported afresh), so a board started later never gets a stale visitor.
        std::erase_if(fila, [&](const Espera &e) { return segundos - e.segundos >= config.intervaloRepeticao; });
        if (!fila.empty() && !pendente(arquivoIdentificacao) && escreve(fila.front().linha))
            fila.erase(fila.begin());
        if (!reconhecedor)
            continue;
        const cv::Mat cinza = cinzaDe(quadro);
        for (const cv::Rect &r : detector.faces(cinza)) {
            ++facesVistas;
            const auto achada = reconhecedor->maisParecida(Detector::normaliza(cinza, r));
            if (!achada || achada->similaridade < config.similaridadeMinima)
                continue;
            const auto anterior = ultimoRelato.find(achada->id);
            if (anterior != ultimoRelato.end() && segundos - anterior->second < config.intervaloRepeticao)
                continue;
            const std::string linha = achada->id + ',' + std::to_string(static_cast<int>(std::lround(achada->similaridade))) + "\r\n";
            if (fila.empty() && !pendente(arquivoIdentificacao)) {
                if (!escreve(linha))
                    continue; // not reported, so the next frame tries again
            } else {
                // The board has not taken the last report yet: this one waits its turn.
                std::erase_if(fila, [&](const Espera &e) { return e.id == achada->id; });
                fila.push_back({achada->id, linha, segundos});
            }
            ultimoRelato[achada->id] = segundos;
            relato << "identificado " << achada->id << ' ' << std::lround(achada->similaridade) << ' ' << segundos << 's' << std::endl;
        }
    }
    relato << "quadros " << quadros << " faces " << facesVistas << " segundos "
           << std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() << std::endl;
}

} // namespace motor
