#pragma once
// What the registration dialog needs of the queue board: adding an entry (with its card on
// the form that shows it), removing one, clearing a form's cards and the board's count of
// cards added since the last clearing. The board implements it; the dialog never sees the
// board's own class.

#include "data/fila/EstimativaEspera.h"

#include <QList>
#include <QString>

class QWidget;

class InscricoesDaFila {
public:
    virtual ~InscricoesDaFila() = default;

    // Adds a card for the entry on `Sender`; with `VerificaNomes` it first refuses a member
    // already waiting in the selected location and otherwise writes the entry (its code then
    // replaces `Codigo`). `Dependente` is which of the member's dependants the entry is (0: the
    // member herself); the card shows her own photo when there is one.
    virtual void Inclui_Nome(bool VerificaNomes, int Cota, const QString &Nome, const QString &Equipe,
                             const QString &Categoria, int Codigo, QWidget *Sender, int Dependente = 0) = 0;
    // Deletes the selected location's entry with that code; cards are not touched.
    virtual void Remove_Nome(int Codigo) = 0;
    // Deletes the selected location's waiting entries with these codes in one transaction:
    // all of them, or none when the write does not go through (the operator is told why).
    // Entries no longer waiting (served or removed at another station) are left as they are
    // and named to the operator. True when the deletion was committed.
    virtual bool RemoveNomes(const QList<int> &Codigos) = 0;
    // Resets the card counters and frees the cards of `form`; reloads the board's queue when asked.
    virtual void LimpaCartoes(bool recarrega, QWidget *form) = 0;
    // Cards added since the last clearing (the registration dialog's participant count).
    virtual int QuantidadeCartoes() const = 0;
    // The selected location's code, -1 when none is selected.
    virtual int LocalSelecionado() const = 0;
    // The selected location's expected game lengths, as the board keeps them for its own
    // estimates (the history's medians read again only every few minutes).
    virtual estimativaEspera::DuracoesPorTipo DuracoesEsperadas() = 0;
};
