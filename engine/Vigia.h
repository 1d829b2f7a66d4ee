#pragma once
// Watch mode: looks for known faces in the frames of a source and reports each person it
// recognises in the identification file "tembro_identificacao.txt" of the engine's folder,
// whose first line the board reads: "<identifier>,<similarity>". The same person is not
// reported again before the repeat interval has passed; an unknown face is never reported.
// A report the board has not taken yet (the file still holds its line) is never replaced:
// later reports wait in turn and are written once the board has taken it.
// The face set is read again whenever its file changes, so faces that the board enrols while
// the watch runs are recognised from the next frame on.

#include "Configuracao.h"
#include "FonteQuadros.h"

#include <filesystem>
#include <iosfwd>

namespace motor {

// Runs until the source ends. Writes one line per person recognised to `relato` ("identificado <id>
// <similarity> <time>s") and, at the end, "quadros <frames> faces <faces found> segundos
// <wall seconds>".
void vigia(const std::filesystem::path &pasta, const Configuracao &config, FonteQuadros &fonte, std::ostream &relato);

} // namespace motor
