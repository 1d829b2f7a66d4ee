#pragma once
// Deployment settings: credentials, hosts, addresses and keys that differ per installation
// and never appear in the code. They come from the file "implantacao.ini" beside the
// executable (section "implantacao"), read once; an environment variable FILAEVENTOS_ +
// the key in upper case with every other character than letters and digits as "_" takes
// precedence (for instance FILAEVENTOS_CHAVEEMBARALHAMENTO). Values are never logged.

#include <QString>

namespace implantacao {

// Keys used by the program.
inline constexpr const char *ChaveEmbaralhamento = "ChaveEmbaralhamento"; // scrambler key, 94 characters
inline constexpr const char *SegredoInternoD = "SegredoInternoD";         // scrambled hosted-service password
inline constexpr const char *EnderecoSite = "EnderecoSite";               // maker's web site, no trailing slash
inline constexpr const char *EmailSuporte = "EmailSuporte";               // maker's support e-mail

// The value of a setting; empty when it is not configured.
QString valor(const char *chave);

// The file the settings come from.
QString arquivo();

// Test seam: a value that takes precedence over the file and the environment until
// `restaura` is called.
void define(const char *chave, const QString &valor);
void restaura();

} // namespace implantacao
