#pragma once
// What the face link needs of the queue board: the selected location, the status line, the
// widget its waiting panel covers, whether the board is still shown, and entering an
// identified member. The board implements it; the link never sees the board's own class.

#include <QString>

class QWidget;

class QuadroDoLink {
public:
    virtual ~QuadroDoLink() = default;

    // The selected location's code, -1 when none is selected.
    virtual int LocalSelecionado() const = 0;
    // Writes `texto` on the status line (an empty text clears it).
    virtual void MostraStatus(const QString &texto) = 0;
    // Paints the status line now: a pass holds the event loop between engine runs.
    virtual void RepintaStatus() = 0;
    // Enters a member the engine identified into the selected location's queue, refusing one
    // already waiting there (the operator is told) as an entry made at the desk would.
    virtual void IncluiIdentificado(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria) = 0;
    // The window the waiting panel is shown over.
    virtual QWidget *JanelaDoLink() = 0;
    // False once the board was closed: the program is ending and a pass stops early.
    virtual bool QuadroVisivel() const = 0;
};
