// The face engine's command program. Its folder is the working directory (the board runs it
// from "Reconhecimento"):
//   commands add <photo> <id>     enrols the one face in the photo as <id>; writes
//                                 Encodings/<id>.min
//   commands get <template file>  enrols the face of a template; the identifier is the
//                                 file's name without its extension
//   commands del <id>             forgets <id> (and its Encodings/<id>.min)
//   commands lote <list file>     runs many of the commands above in one run (Lote below): the
//                                 libraries, the detector and the face set are loaded once
//   commands --version            the engine's version and, on the line "capacidades:", the
//                                 optional forms it offers ("lote"); a caller that finds no
//                                 such line drives it one command per run
//   commands watch --camera <device, video file or folder of pictures> [options]
// Watch options: --similaridade-minima <0..100>, --intervalo-repeticao <seconds> (over
// commands.ini, see Configuracao.h), --quadros-por-segundo <n> (a folder's rate, 10),
// --ritmo-real (read no faster than the scene's own time), --repete (start again at the end).
// Exit status 0 when done, 1 for a malformed command line, 2 when the command failed (a line
// on standard error says why; nothing was enrolled or forgotten).

#include "ConjuntoFaces.h"
#include "ArquivoAtomico.h"
#include "Configuracao.h"
#include "Detector.h"
#include "FonteQuadros.h"
#include "Modelo.h"
#include "Vigia.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace motor;

namespace {

struct ErroDeUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Identifiers name files in Encodings/: letters, digits, "_" and "-" only, so none reaches
// outside that folder.
void validaId(const std::string &id)
{
    if (id.empty() || id.size() > 64 ||
        !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }))
        throw ErroDeUso("identificador inválido: \"" + id + "\"");
}

// The folder "Encodings" of the engine's folder, found without regard to letter case as the
// board finds it; created when there is none and `cria` is set (else empty).
fs::path pastaEncodings(const fs::path &pasta, bool cria)
{
    for (const auto &e : fs::directory_iterator(pasta)) {
        std::string nome = e.path().filename().string();
        std::transform(nome.begin(), nome.end(), nome.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (nome == "encodings" && e.is_directory())
            return e.path();
    }
    if (!cria)
        return {};
    fs::create_directory(pasta / "Encodings");
    return pasta / "Encodings";
}

// The face of a member's photo, normalised; throws when the photo has no face or the faces of
// more than one person.
cv::Mat faceDaFoto(Detector &detector, const std::string &foto)
{
    const cv::Mat imagem = cv::imread(foto, cv::IMREAD_COLOR);
    if (imagem.empty())
        throw std::runtime_error("não foi possível ler a foto " + foto);
    const cv::Mat cinza = cinzaDe(imagem);
    const std::vector<cv::Rect> faces = facesDoRetrato(detector.faces(cinza));
    if (faces.empty())
        throw std::runtime_error("nenhuma face encontrada na foto " + foto);
    if (faces.size() > 1)
        throw std::runtime_error(std::to_string(faces.size()) + " faces na foto " + foto + "; ela deve mostrar uma só pessoa");
    return Detector::normaliza(cinza, faces.front());
}

// The three commands on a face set already loaded; the caller writes the set back.
void add(const fs::path &pasta, Detector &detector, ConjuntoFaces &conjunto, const std::string &foto, const std::string &id)
{
    validaId(id);
    const cv::Mat face = faceDaFoto(detector, foto);
    gravaAtomico(pastaEncodings(pasta, true) / (id + ".min"), codificaModelo(face));
    conjunto.inclui(id, face);
}

void get(ConjuntoFaces &conjunto, const std::string &arquivo)
{
    const std::string id = fs::path(arquivo).stem().string();
    validaId(id);
    cv::Mat face;
    try {
        face = decodificaModelo(leArquivo(arquivo));
    } catch (const std::exception &e) {
        throw std::runtime_error(arquivo + ": " + e.what());
    }
    conjunto.inclui(id, face);
}

// True when the set changed.
bool del(const fs::path &pasta, ConjuntoFaces &conjunto, const std::string &id)
{
    validaId(id);
    const bool mudou = conjunto.remove(id);
    const fs::path encodings = pastaEncodings(pasta, false);
    if (!encodings.empty())
        fs::remove(encodings / (id + ".min"));
    return mudou;
}

int umComando(const fs::path &pasta, const Configuracao &config, const std::vector<std::string> &a)
{
    ConjuntoFaces conjunto = ConjuntoFaces::carrega(pasta);
    if (a[0] == "add") {
        validaId(a[2]);
        Detector detector(config.detector);
        add(pasta, detector, conjunto, a[1], a[2]);
    } else if (a[0] == "get") {
        get(conjunto, a[1]);
    } else if (!del(pasta, conjunto, a[1]))
        return 0;
    conjunto.grava(pasta);
    return 0;
}

std::vector<std::string> camposDaLinha(const std::string &linha)
{
    std::vector<std::string> campos;
    size_t inicio = 0;
    for (;;) {
        const size_t tab = linha.find('\t', inicio);
        campos.push_back(linha.substr(inicio, tab == std::string::npos ? std::string::npos : tab - inicio));
        if (tab == std::string::npos)
            return campos;
        inicio = tab + 1;
    }
}

// Lote: the list file holds one command a line, its fields separated by tabs (so a path may
// hold blanks): "add<TAB>photo<TAB>id", "get<TAB>template file", "del<TAB>id". Each is done as
// its own command would do it, in order; after each one a line "<line number> ok" or
// "<line number> erro <why>" goes to standard output at once, so the caller can follow the
// run. A failed item changes nothing and the others go on. The face set is written once, at
// the end: a run ended before that leaves the set as it was (the templates written in
// Encodings/ meanwhile are harmless). Exit status 0 once the set is written, 2 when the list
// cannot be read or the set cannot be written.
int lote(const fs::path &pasta, const Configuracao &config, const std::string &lista)
{
    std::ifstream entrada(lista);
    if (!entrada)
        throw std::runtime_error("não foi possível ler a lista " + lista);
    ConjuntoFaces conjunto = ConjuntoFaces::carrega(pasta);
    std::unique_ptr<Detector> detector; // loaded by the first "add" only
    bool mudou = false;
    std::string linha;
    for (int n = 1; std::getline(entrada, linha); ++n) {
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        if (linha.empty())
            continue;
        const std::vector<std::string> c = camposDaLinha(linha);
        try {
            if (c[0] == "add" && c.size() == 3) {
                validaId(c[2]);
                if (!detector)
                    detector = std::make_unique<Detector>(config.detector);
                add(pasta, *detector, conjunto, c[1], c[2]);
                mudou = true;
            } else if (c[0] == "get" && c.size() == 2) {
                get(conjunto, c[1]);
                mudou = true;
            } else if (c[0] == "del" && c.size() == 2) {
                mudou = del(pasta, conjunto, c[1]) || mudou;
            } else
                throw std::runtime_error("comando desconhecido");
            std::cout << n << " ok" << std::endl;
        } catch (const std::exception &e) {
            std::string motivo = e.what();
            std::replace(motivo.begin(), motivo.end(), '\n', ' ');
            std::cout << n << " erro " << motivo << std::endl;
        }
    }
    if (mudou)
        conjunto.grava(pasta);
    return 0;
}

double numeroDaOpcao(const std::string &opcao, const std::string &valor)
{
    char *fim = nullptr;
    const double v = std::strtod(valor.c_str(), &fim);
    if (valor.empty() || *fim != '\0' || !(v >= 0))
        throw ErroDeUso("valor inválido para " + opcao + ": " + valor);
    return v;
}

int watch(const fs::path &pasta, Configuracao config, const std::vector<std::string> &a)
{
    std::string camera;
    OpcoesFonte opcoes;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string &o = a[i];
        if (o == "--ritmo-real") {
            opcoes.ritmoReal = true;
            continue;
        }
        if (o == "--repete") {
            opcoes.repete = true;
            continue;
        }
        if (i + 1 >= a.size())
            throw ErroDeUso("opção sem valor ou desconhecida: " + o);
        const std::string &v = a[++i];
        if (o == "--camera")
            camera = v;
        else if (o == "--quadros-por-segundo") {
            opcoes.quadrosPorSegundo = numeroDaOpcao(o, v);
            if (opcoes.quadrosPorSegundo <= 0)
                throw ErroDeUso("valor inválido para " + o + ": " + v);
        } else if (o == "--similaridade-minima") {
            if (!config.define("similaridade_minima", v))
                throw ErroDeUso("valor inválido para " + o + ": " + v);
        } else if (o == "--intervalo-repeticao") {
            if (!config.define("intervalo_repeticao", v))
                throw ErroDeUso("valor inválido para " + o + ": " + v);
        } else
            throw ErroDeUso("opção desconhecida: " + o);
    }
    if (camera.empty())
        throw ErroDeUso("falta --camera");
    const auto fonte = FonteQuadros::abre(camera, opcoes);
    vigia(pasta, config, *fonte, std::cout);
    return 0;
}

const char *uso =
    "uso: commands add <foto> <id>\n"
    "     commands get <arquivo .min>\n"
    "     commands del <id>\n"
    "     commands lote <arquivo com um comando add, get ou del por linha, campos separados por tabulação>\n"
    "     commands --version\n"
    "     commands watch --camera <dispositivo, vídeo ou pasta de imagens> [--similaridade-minima N]\n"
    "                    [--intervalo-repeticao segundos] [--quadros-por-segundo N] [--ritmo-real] [--repete]\n";

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() == 1 && a[0] == "--version") {
            std::cout << "commands 2\ncapacidades: lote\n";
            return 0;
        }
        const fs::path pasta = fs::current_path();
        const Configuracao config = Configuracao::carrega(pasta);
        const std::string comando = a.empty() ? std::string() : a[0];
        if ((comando == "add" && a.size() == 3) || ((comando == "get" || comando == "del") && a.size() == 2))
            return umComando(pasta, config, a);
        if (comando == "lote" && a.size() == 2)
            return lote(pasta, config, a[1]);
        if (comando == "watch")
            return watch(pasta, config, std::vector<std::string>(a.begin() + 1, a.end()));
        std::cerr << uso;
        return 1;
    } catch (const ErroDeUso &e) {
        std::cerr << "commands: " << e.what() << '\n' << uso;
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "commands: " << e.what() << '\n';
        return 2;
    }
}
