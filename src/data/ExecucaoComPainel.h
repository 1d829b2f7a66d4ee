#pragma once
// Statements on a database server run on a worker thread while the window stays painted: the
// GUI thread waits in slices, letting only window-system and posted events through (no user
// input, no timers, so nothing of the program starts in the middle of the statement), and a
// statement that takes longer than a second puts up the waiting panel on the active window
// until it ends. A statement that ends within the first slice lets no event through at all.

#include <functional>

namespace fb {
class Connection;
}

namespace execucaoComPainel {

inline constexpr int kAtrasoPainelMs = 1000;
inline constexpr int kFatiaMs = 20;

// Runs `trabalho` that way and rethrows what it throws. It runs in place off the GUI thread,
// without a widget application, or inside another such run.
void executa(const std::function<void()> &trabalho);

// A call to the server outside a statement (attaching, starting or committing a transaction,
// arming or cancelling an event request): on a server connection it runs as above, bounded by
// the answer watchdog (VigiaResposta), and fails at once with a lost-connection error when the
// operation under way already met a server that did not answer; in place otherwise.
void vigiada(fb::Connection &conexao, const std::function<void()> &trabalho);

// Whether the GUI thread is waiting for such a statement (the events it lets through run in
// the middle of an operation: work they would start waits for the next turn of the loop).
bool emAndamento();

// Runs `trabalho` on the GUI thread: at once when already there, otherwise through the GUI
// thread's queue (which the wait above serves), waiting for it to end. For the callbacks a
// statement may make (connection recovery) that touch the program's state.
void naThreadPrincipal(const std::function<void()> &trabalho);

} // namespace execucaoComPainel
