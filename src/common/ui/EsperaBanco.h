#pragma once
// The database layer's wait dialog: database work runs on a worker thread while the caller
// waits in a local event loop that takes no user input; work that lasts longer than
// kAtrasoMs shows the dialog until it ends.

#include <functional>

namespace esperabanco {

inline constexpr int kAtrasoMs = 500;
// objectName of the dialog, so tests and tools can find it.
inline constexpr const char *kNomeDialogo = "FDGUIxAsyncExecuteDialog1";
inline constexpr const char *kLegenda = "TEMBROv8 Trabalhando ";
inline constexpr const char *kAviso = "Aguarde , gravando dados na no Banco de Dados";

// Runs `trabalho` and rethrows what it throws. It runs in place when there is no widget
// application or when the caller is not the GUI thread (nothing to keep painted there).
// Timers and queued calls of the program still run during the wait; user input does not.
void executa(const std::function<void()> &trabalho);

} // namespace esperabanco
