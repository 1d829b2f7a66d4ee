#pragma once
// A half-registered team removed while the program ends: in one transaction, bounded in time
// even when the server stopped answering, and, when it cannot be written, the entries left
// behind recorded in a file beside the settings so that the next start names them.

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>

class TDM;

namespace remocaoNoTermino {

// How long the removal may wait for a server while the program ends.
inline constexpr std::chrono::milliseconds kLimite{1500};

struct Inscricao {
    int codigo = 0;
    QString nome;
};

// Deletes the waiting entries of `evento` with these codes in one transaction of its own
// (with the audit rows a write of the board leaves), also after the end was requested, when
// the board's write path refuses new writes; waits at most `limite` for a server. Never
// throws, shows nothing: false when the deletion was not committed, then the entries are
// named in the debug output and recorded for the next start.
bool Remove(TDM &dm, int evento, const QList<Inscricao> &inscricoes, const QString &formulario,
            std::chrono::milliseconds limite = kLimite);

// The file that keeps them ("inscricoes_pendentes.txt" in the settings folder).
QString ArquivoPendentes();
// Records entries that could not be removed (added to any recorded before).
void GravaPendentes(const TDM &dm, int evento, const QList<Inscricao> &inscricoes);
// At a start: the recorded entries of this club database that still wait, one a line as
// "code-name", and the file is let go; empty when there are none. A read that fails leaves
// the file for the next start.
QStringList LePendentes(TDM &dm);
// What the operator is told at the start about them.
QString MensagemPendentes(const QStringList &inscricoes);

} // namespace remocaoNoTermino
