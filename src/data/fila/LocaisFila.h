#pragma once
// The locations the board's bar offers: active ones whose end, if any, is not after today.

#include <QList>
#include <QString>

class TDM;

namespace locaisFila {

struct Local {
    int codigo = 0;
    QString descricao;
};

struct LocaisAtivos {
    // As counted by the count statement (the bar divides its width by it); the list holds
    // what the list statement read, which another station may have changed in between.
    int quantidade = 0;
    QList<Local> locais;
};

// Counts the locations; reads them only when there is at least one.
LocaisAtivos Le(TDM &dm);

} // namespace locaisFila
