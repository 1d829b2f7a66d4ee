#pragma once
// Whole-file writes that a reader never sees half done: written under a temporary name in the
// same folder, then renamed over the target.

#include <filesystem>
#include <string>

namespace motor {

// Writes `dados` into `destino`; throws std::runtime_error when it cannot.
void gravaAtomico(const std::filesystem::path &destino, const std::string &dados);
// The whole content of `origem`; throws std::runtime_error when it cannot be read.
std::string leArquivo(const std::filesystem::path &origem);

} // namespace motor
