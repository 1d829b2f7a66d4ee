#pragma once
// The success rows of a write group as few statements: EXECUTE BLOCKs that insert several
// audit rows each, with every value bound.

#include "fb/TextCodec.h"

#include <QList>
#include <QString>

class TFDQueryLegado;

namespace registrosEmBloco {

// One success row of log_SISTEMA, with the values its own insert would bind.
struct Linha {
    int codUsuario = 0;
    QString programa;
    QString ip;
    QString instrucao;
    QString formulario;
};

// One statement: the rows linhas[primeira .. primeira + quantas - 1], in order.
struct Bloco {
    QString texto;
    qsizetype primeira = 0;
    qsizetype quantas = 0;
};

// Splits the rows, in order, into blocks whose declared parameters keep well within the
// server's limits on one message (64 KiB) and on a text value (32,765 bytes). Each text is
// declared in a size taken from a few steps, so that a group that writes the same kind of
// statements again uses the same text (and its prepared statement). The other texts are
// declared in the connection's character set; Instrucao is declared NONE (its bytes are
// stored as the client encoded them, as a blob written from the client is), or as a blob
// when it is longer than a text parameter may be.
QList<Bloco> Divide(const QList<Linha> &linhas, fb::Charset charset);

// Binds the block's rows to the parameters of `consulta`, which holds the block's text.
void Vincula(TFDQueryLegado &consulta, const QList<Linha> &linhas, const Bloco &bloco);

} // namespace registrosEmBloco
