#pragma once
// The courts of a location the operator picks one from (court entry and release).

#include <QList>
#include <QString>

class TDM;

struct QuadraDoLocal {
    int codigo = 0;
    QString descricao; // its description, or "Quadra: " and its number
};

enum class FiltroQuadras { Todas, Livres, Ocupadas };

namespace quadrasDoLocal {

// The location's usable courts (capacity unset or above 0), free ones first; "occupied" is an
// open occupation row of today.
QList<QuadraDoLocal> Le(TDM &dm, int evento, FiltroQuadras filtro);

} // namespace quadrasDoLocal
