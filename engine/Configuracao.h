#pragma once
// The engine's settings: "commands.ini" in its folder (lines "key=value", "#" starts a comment),
// then the command line's options over them.
//   similaridade_minima  a face is recognised when its similarity (0 to 100) is at least this
//   intervalo_repeticao  seconds before the same person is reported again
//   detector             the face detector model (an OpenCV cascade file)

#include <filesystem>
#include <string>

namespace motor {

struct Configuracao {
    double similaridadeMinima = 50;
    double intervaloRepeticao = 60;
    std::filesystem::path detector;

    // The defaults, then the settings file in `pasta` when there is one. Throws
    // std::runtime_error on a line it does not understand, naming the line.
    static Configuracao carrega(const std::filesystem::path &pasta);
    // Sets one setting by its key; false when the key is unknown or the value is not valid.
    bool define(const std::string &chave, const std::string &valor);
};

// The cascade file shipped by Debian's opencv-data that the detector uses by default.
std::filesystem::path detectorPadrao();

} // namespace motor
