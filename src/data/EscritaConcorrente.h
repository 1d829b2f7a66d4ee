#pragma once
// Write groups on a database that several stations share. Such a group locks what it is about
// to change, checks inside its transaction that what the operator saw still holds, and writes;
// meeting another station's change is an ordinary outcome, not a failure of the program.

#include <functional>

class TDM;

enum class DesfechoEscrita {
    Gravado,  // committed
    Recusado, // a check found the data changed; rolled back, the operator was told
    Conflito, // another station's change stood in the way even after the repetitions
    Falha,    // a real failure, already handled by the write path
};

// While it lives, a conflict met by the data module's writes is for the caller to tell
// (ExecutaSqlCommit shows no message of its own).
class ConflitosDoChamador {
public:
    explicit ConflitosDoChamador(TDM &dm);
    ~ConflitosDoChamador();
    ConflitosDoChamador(const ConflitosDoChamador &) = delete;
    ConflitosDoChamador &operator=(const ConflitosDoChamador &) = delete;

private:
    TDM &dm_;
};

// Runs `grupo` (which starts its transaction with IniciaTransacao and ends it with a commit,
// or with DesfazTransacao) again while it ends in a conflict, at most `tentativas` times.
// A wait for a locked row that ran out is not repeated: the other station still holds it.
// During the runs a conflict shows no message: a final Conflito is for the caller to tell.
DesfechoEscrita RepeteEmConflito(TDM &dm, const std::function<DesfechoEscrita()> &grupo, int tentativas = 3);

// What a group whose statement did not run ends in: Conflito when another station's change
// stood in the way, Falha otherwise.
DesfechoEscrita DesfechoDaFalha(const TDM &dm);
