#pragma once
// The face engine's folder "Reconhecimento" in the program's working folder (beside the
// executable when the install is portable) and the names used in it.

#include <QString>

namespace reconhecimento {

// The working folder + "Reconhecimento/" (with the trailing separator).
QString pasta();
// The engine's command program in that folder ("commands"; "commands.exe" on Windows). An
// installed program without one there uses the engine of its package (motorInstalado), which
// runs in that folder all the same.
QString programaMotor();
// Where the package puts the engine: <prefix>/libexec/filaeventos/commands beside
// <prefix>/bin of the executable.
QString motorInstalado();

// The folder `nome` inside `dentro` (which ends with a separator), found without regard to
// letter case as the engine's own system would: an existing "FACES" is the folder "faces".
// When none exists and `cria` is set, `nome` is created; otherwise the path it would have is
// returned. Ends with a separator. Throws std::runtime_error when it cannot be created.
QString subpasta(const QString &dentro, const QString &nome, bool cria);
// The name of the file in `pasta` that equals `nome` without regard to case, or empty.
QString arquivoSemCaixa(const QString &pasta, const QString &nome);
// Writes `dados` into `caminho`, replacing it; throws std::runtime_error when it cannot.
void gravaArquivo(const QString &caminho, const QByteArray &dados);

} // namespace reconhecimento
