#pragma once
// The program's command line: only the first argument after the program name counts.

#include <QStringList>

#include <optional>

namespace linhaComando {

// The first argument, or an empty text.
QString primeiroArgumento(const QStringList &argumentos);
// Debug mode: the first argument, trimmed and upper-cased, contains "DEBUG".
bool ativaDebug(const QStringList &argumentos);
// Full face re-sync: the first argument is exactly "INICIALIZA_FACIAL".
bool inicializaFacial(const QStringList &argumentos);

// "--painel-publico <location code>": the program shows only the public display of that
// location. Whether the first argument asks for it, and the code that follows it (nothing
// when it is missing or not a whole number).
bool pedePainelPublico(const QStringList &argumentos);
std::optional<int> localDoPainelPublico(const QStringList &argumentos);

// "--version" or "--help" as the first argument: the text to print before the program ends
// without opening any window; an empty text for every other command line.
QString respostaInformativa(const QStringList &argumentos, const QString &versao);

// A first argument that looks like an option ("-…") but is neither one of the program's nor
// one the toolkit takes for itself ("-platform", "-style", …): the text to print, with the
// usage, before the program ends with status 2; empty otherwise.
QString opcaoDesconhecida(const QStringList &argumentos);

} // namespace linhaComando
