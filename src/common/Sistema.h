#pragma once
// Services of the operating system: the computer's identity, its local IP address, the
// maker's web pages and running another program. No window: a notice, where one is due,
// goes to the caller's `avisa`.

#include <QString>
#include <functional>

// The identity of this computer: the volume serial number of the root file system as eight
// upper-case hexadecimal digits; where it cannot be read, a time stamp kept in the settings
// file under "SEM ACESSO HD" (written on the first such run, after `avisa` tells the operator).
QString IdentificacaoComputador(const QString &unidade, const std::function<void(const QString &)> &avisa);

// This computer's IPv4 address (the last one its host name resolves to), or empty.
QString IPLocal();

// Opens EnderecoSite + "?id=" + id (+ "&page=" + pagina when pagina > 0) in the browser.
void AbrePaginaWeb(int id, int pagina);
// The address AbrePaginaWeb opens.
QString EnderecoPaginaWeb(int id, int pagina);

// Opens a local file with the desktop's handler for its kind (the shell's "open"); false when
// no handler took it.
bool AbreDocumento(const QString &arquivo);

// How the started program's window is shown (kept for the callers; no window is managed here).
enum class ModoJanela { Oculta, Normal };
// Runs "\"arquivo\"" + parametros in the folder of `arquivo` and waits for it to end; false
// when it could not be started.
bool ExecutaEAguarda(const QString &arquivo, const QString &parametros, ModoJanela modo);

namespace sistema {
// Test seam: behave as if the root file system's serial number could not be read.
void simulaSemAcessoAoDisco(bool semAcesso);
} // namespace sistema
