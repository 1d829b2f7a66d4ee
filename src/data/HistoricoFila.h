#pragma once
// The history of the queue in the club database (a table of this program's own): when each
// entry was made, when its team went on court and on which, when the court was released, and
// the play-time limit in force at the start. Each write runs inside the write group of the
// operation it records (IniciaTransacao done, not committed), leaves no row in the audit trail
// of the club's operations, and is skipped, true, on a database without the table.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDM;
class TFDQueryLegado;

// The game on a court of a location, as the history tells it.
struct JogoEmQuadra {
    QString categoria;     // kind of game of its members
    int limiteMinutos = 0; // the location's limit for that kind now; 0: none
    QStringList nomes;     // its members, in entry order
};

namespace historicoFila {

// What the operator is told by the functions that need the history and the limits on a
// database without them (or where this user may not write them).
QString MensagemSemHistorico();

// The entry `inscricao` (cadastrados.codigo) just written; `dependente` (0: the member herself)
// is kept where the history has its column.
bool RegistraEntrada(TDM &dm, int inscricao, int evento, int matricula, const QString &nome, const QString &equipe,
                     const QString &categoria, const QString &formulario, int dependente = 0);
// The entries of one team put on `quadra`, all with one moment (an entry without a row, made
// where the history is not kept, gets one, without the moment it was made).
bool RegistraEntradaQuadra(TDM &dm, const QList<int> &inscricoes, int quadra, const QString &formulario);
// `quadra` released: the latest game still open on it ends now (an older open one is left open).
bool RegistraSaidaQuadra(TDM &dm, int quadra, const QString &formulario);

// The games of today still on the courts of `evento`, by court code (on `consulta`, left closed).
QHash<int, JogoEmQuadra> LeJogosEmQuadra(TDM &dm, TFDQueryLegado &consulta, int evento);

} // namespace historicoFila
